	ORG	&H100
	LDM	$1,(IX+$2)	; kc form
	ldm	$1,(ix+$2)
	STM	$3,(IZ-$4)
	LDM	$1,(IX+$2),4
	LDMW	$1,(IX+$2)
	STMW	$1,(IX+$2)
	ADBW	$2,$4(8)
	LDMW	$1,(IX+$2)(3)
	#NOLIST
	LDM	$5,(IX+$6)
	#LIST
	#KC
	LDM	$1,(IX+$2)
	#AI
	stm	$1,(IX+$2)
