        ORG     &H100
L1:     NOP
X:      EQU     7               ; X stays 5
COUNT:  EQU     L1+12           ; an address
        DB      A,B,X,Z
        DW      Y,COUNT
