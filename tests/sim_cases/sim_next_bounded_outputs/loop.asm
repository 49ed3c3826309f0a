; A subroutine that writes to the display for ever.
        ORG &H7000
        START CALLER
CALLER: LD $1,&H41
        CAL LOOPER
        RTN
LOOPER: STL $1
        JR LOOPER
