P1:	LD	$1,$2
	#INCLUDE	(inner.asm)
	CLT
