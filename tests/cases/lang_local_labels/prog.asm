	ORG	&H100
FOLD:	NOP
.loop:	NOP
	JR	.loop
SIZE:	EQU	2		; an EQU opens no scope
	DB	.loop.L
FOLD2:	NOP
.loop:	NOP
	JP	FOLD.loop
	DB	FOLD2.loop.H,FOLD.L
