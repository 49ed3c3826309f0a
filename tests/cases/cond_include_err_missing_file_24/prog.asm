	ORG	&H100
	#INCLUDE	(nothere.asm)
