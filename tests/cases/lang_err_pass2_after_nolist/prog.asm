        ORG     &H100
        #NOLIST
        DB      1
        DW      X               ; X is defined only in pass 2, below
X:      EQU     Y
Y:      EQU     5
