	DB	&HD1
	#INCLUDE	(d2.asm)
