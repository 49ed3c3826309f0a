	ORG	&H1000
TOP:	ADC	$1,$2		; A general
	ADC	$1, $31		; A SX form
	AD	$3,$30		; A SY form
	SBW	$4,$0		; A SZ form
	ADC	$31, $30		; 2nd attempt
	xr	$1,$2,JR TOP		; A jump
	ORC	$5,$31,NEXT1		; A SX jump
NEXT1:	LD	$1, ($2)		; A'
	ST	$4,($31)		; A' SX
	STL	$5		; B
	BIU	$6		; B slot 3
	CMP	$7,JR TOP		; B jump
	pst	PE,$1		; C
	GST	TM, $2		; C slot 3
	GRE	KY,$3		; C
	PSR	SY,$5,JR TOP		; C jump
	ST	$1, (IX+$2)		; D
	LD	$3,(IZ-$31)		; D IZ- SX
	LDIW	$2,(IX-$30)		; D IX- SY
	adc	(IX+$5), $6		; D'
	SBW	(IZ+$30),$7		; D' SY
	LD	$5,100		; E
	XR	$1, &HF0, JR TOP		; E jump
	LD	$1,(IX+5)		; F
	ST	$2,(IZ-255)		; F IZ-
	AD	(IZ+3), $4		; F'
	jp	Z,FAR		; G
	CAL	NC,&H2345		; G
	JP	&H1234		; G
	JR	C,NEXT2		; G
NEXT2:	RTN	NZ		; G
	RTN		; G
	LDM	$1,$2,4		; H
	adbcm	$1,$31,8		; H SX
	ANM	$1, $2, 2, JR TOP		; H jump
	ADBM	$1,7,3		; H'
	SBBM	$2,31,8,JR TOP		; H' jump
	STM	$1, (IX+$2), 4		; I
	LDIM	$3,(IZ-$30),2		; I IZ- SY
	STLM	$1,3		; J
	byum	$2, 8		; J slot 3
	PHS	$1		; K
	JP	$5		; K
	NOP		; L
	CANI		; L
	ST	5,$3
	ST	&H12, ($31)
	stl	&H80
	PPO	&H40
	PFL	1
	PSR	SX,5
	PST	PE,&H10
	PST	IE, 2
	BUPS	3
	bdns	4
	SUP	2
	SDN	$3
	STW	&H1234,($SX)
	LDW	$2, &H1234
	PSRM	SY,$4,3
	PRE	IX,&H1234
	pre	SS, &H5678
	JP	($5)
FAR:	TRP
