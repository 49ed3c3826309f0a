	ORG	&H100
	#INCLUDE	(defs.asm)
	#INCBIN	(logo.bin)
