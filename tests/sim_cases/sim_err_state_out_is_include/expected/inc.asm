MAIN:   LD $1,5
        RTN
