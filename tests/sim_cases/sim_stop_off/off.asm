        ORG &H7000
MAIN:   LD $1,5
        OFF
