	ORG	&H100
	#INCLUDE	(kc.asm)
