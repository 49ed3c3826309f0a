	NOP
	#INCLUDE	(inner.asm)
