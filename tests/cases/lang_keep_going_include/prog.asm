	ORG	&H100
	#INCLUDE	(lib.asm)
	LD	$1,300
	NOP
