; A routine with a local label, at the addresses a listing shows.
        ORG &H7030
        START MAIN
MAIN:   LD $1,&H41
STRREV: LD $2,&H42
.find:  LD $3,&H43
        RTN
