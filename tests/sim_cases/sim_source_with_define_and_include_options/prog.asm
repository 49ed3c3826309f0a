; VALUE and TWICE come from -D, SECOND from a file found through -I.
	#INCLUDE	(defs.asm)
	ORG	&H7000
MAIN:	LD	$1,VALUE
	LD	$2,SECOND
#IFDEF	TWICE
	LD	$3,VALUE
#ENDIF
	RTN
