	ORG	&H100
	#INCLUDE(c:d#e.asm)
