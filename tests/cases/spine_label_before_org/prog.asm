; first line
L1:	ORG	&H100
	DB	1
