	NOP
	NOP
	LD	$1,$2,$3
