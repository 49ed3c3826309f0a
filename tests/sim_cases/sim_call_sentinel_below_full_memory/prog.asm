; A routine at the start of the byte area, with the rest of it loaded.
        ORG &H0C00
MAIN:   RTN
