	ORG	&H200
	#if	1
	NOP
	#Else
	RTN
	#else
	CLT
	#endif
	#If	2-2
	FST
	#eLSE
	SLW
	#ELSE
	#INCLUDE	(missing.asm)
	OFF
	#Endif
	TRP
