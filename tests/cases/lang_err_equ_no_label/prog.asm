        EQU     5
