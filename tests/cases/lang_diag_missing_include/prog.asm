	#INCLUDE	(nope.asm)
