;; nothing to assemble

SIZE:	EQU	5	; a constant
