; Writes a character to the display and a value to the port in a subroutine.
        ORG &H7000
        START MAIN
MAIN:   LD $1,&H41
        CAL SHOW
        RTN
SHOW:   STL $1
        PST PE,&H0F
        PST PD,&H03
        RTN
