	ORG	&H100
	LDM	$1,(IX+$2)
	STM	$1,(IX+$2)
	LDMW	$1,(IX+$2)(3)
	ADBW	$2,$4(8)
	#AI
	LDM	$1,(IX+$2)
