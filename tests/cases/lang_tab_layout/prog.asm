        ORG     &H300           ; origin
        NOP                     ; one byte
LAB:    DB      1,2             ; two
LONGLB8: DB     1,2,3,4,5
SIXLB6: DW      &H1234,&H5678,1
; comment only
        DB      1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18;long
        DB      1,2,3,4,5,6,7,8,9,10,11 ;b31
X:      EQU     5 ; c

        DS      5
LB:     ; alone
