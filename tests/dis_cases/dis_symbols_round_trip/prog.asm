; Two routines with a data table between them; the second is called by
; no one, has a local label, and MAIN has a second name.
        ORG &H7000
        START MAIN
MAIN:   LD $1,&H41
        RTN
TABLE:  DB 1,2,3
COUNT:  LD $2,3
.loop:  SB $2,1
        JR NZ,.loop
        RTN
BASE:   EQU MAIN
