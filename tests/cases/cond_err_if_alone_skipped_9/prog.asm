	ORG	&H100
	NOP
	#IF	0
	#IF		; none
	#ENDIF
	#ENDIF
