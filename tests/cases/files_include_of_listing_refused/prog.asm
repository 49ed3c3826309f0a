	ORG	&H100
	#INCLUDE	(prog.lst)
