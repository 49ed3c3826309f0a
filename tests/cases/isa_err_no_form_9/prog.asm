	ORG	&H100
	NOP
	ADC	$1	; one operand
	NOP
