SIZE: EQU 5
; nothing to place
