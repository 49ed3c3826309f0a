	ORG	&H100
	LDM	$1,(IX+$2),4
	#EU
	LDM	$1,(IX+$2),4
