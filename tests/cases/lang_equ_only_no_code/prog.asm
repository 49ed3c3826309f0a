SIZE:   EQU     5
a:      EQU     1
A:      EQU     2
; no code
