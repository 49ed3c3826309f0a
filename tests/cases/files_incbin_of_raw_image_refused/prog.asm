	ORG	&H100
	#INCBIN	(prog.bin)
