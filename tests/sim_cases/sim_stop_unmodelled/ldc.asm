        ORG &H7000
MAIN:   LD $1,5
        LDC $1,$2
