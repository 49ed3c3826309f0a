; macros calling macros; arguments with commas in quotes
BYTE:	MACRO	V
	DB	V
	ENDM
MSG:	MACRO	TEXT,LAST
	DB	TEXT
	BYTE	LAST
	ENDM
NAMED:	MACRO	N
	DB	"{N}:",N	; N as text, then its value
	ENDM
	ORG	&H200
	MSG	"A,B",0
	MSG	'C;D', &H0D
N1:	NAMED	7
