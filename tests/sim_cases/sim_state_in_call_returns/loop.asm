; A call stopped after five steps goes on from its state to its return.
        ORG &H7000
MAIN:   PRE IX,&H8000
        LD $2,5
.loop:  LD $1,(IX+$SZ)
        AD $1,$2
        ST $1,(IX+$SZ)
        SB $2,1
        JR NZ,.loop
DONE:   RTN
