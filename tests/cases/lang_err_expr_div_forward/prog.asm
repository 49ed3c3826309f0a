        ORG     &H100
        DW      10/LATER
LATER:  EQU     2
