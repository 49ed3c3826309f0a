; Adds 5, 4, 3, 2 and 1 into a total kept in memory at &H8000.
        ORG &H7000
MAIN:   PRE IX,&H8000
        LD $2,5
.loop:  LD $1,(IX+$SZ)
        AD $1,$2
        ST $1,(IX+$SZ)
        SB $2,1
        JR NZ,.loop
DONE:   RTN
