	ORG	&H100
	LDMW	$1,(IX+$2)(3)
	LDM	$1,(IX+$2)(3)
