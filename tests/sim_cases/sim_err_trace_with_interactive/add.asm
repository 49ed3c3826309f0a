; Adds &HC9 to &H38, then one more in a subroutine.
        ORG &H7000
        START MAIN
MAIN:   LD $1,&H38
        AD $1,&HC9
        CAL SUB
        RTN
SUB:    AD $1,1
        RTN
