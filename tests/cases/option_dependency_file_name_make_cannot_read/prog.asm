	ORG	&H100
	#INCLUDE(a=b.asm)
