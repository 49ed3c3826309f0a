	ORG	&H100
	NOP
	#INCLUDE	part.asm
