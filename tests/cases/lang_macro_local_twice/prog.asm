WAIT:	MACRO	N		; count down from N
.x:	DB	N
	JR	.x
	ENDM
	ORG	&H100
MAIN:	WAIT	3
.x:	WAIT	1
	JP	.x
