	ORG	&H100
	NOP
PAD:	MACRO	N	; no ENDM follows
	DS	N
	NOP
