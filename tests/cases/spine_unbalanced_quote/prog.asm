	ORG	&H100
L1:	DB	'a;b
	DB	1
