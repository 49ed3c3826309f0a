	ORG	&H100
	NOP
	#INCLUDE	(part.asm)
	RTN
	#IF	0
	#INCLUDE	(missing.asm)
	#ENDIF
	#INCLUDE	(tail.asm)	; last
LAST:	NOP
