	ORG	&H100
	#INCLUDE	(a.asm)
	#INCLUDE	(b.asm)
	#INCLUDE	(c.asm)
	#INCLUDE	(d.asm)
	#INCBIN	(e.bin)
