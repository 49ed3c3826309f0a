	ORG	&H100
	#INCLUDE	(inc.asm)
