	ORG	&H100
	NOP
	#INCLUDE	(lib/outer.asm)
	NOP
