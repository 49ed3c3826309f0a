	ORG	&H100
	#INCLUDE	(part.asm)
	NOP
