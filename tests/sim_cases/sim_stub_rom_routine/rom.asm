; Calls a routine of the internal ROM, which the PC does not have.
ROMSUB: EQU &H0ABC
        ORG &H7000
MAIN:   CAL ROMSUB
        AD $0,1
        RTN
