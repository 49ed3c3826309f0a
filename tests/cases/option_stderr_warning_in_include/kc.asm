	NOP
	LDM	$1,(IX+$2)
