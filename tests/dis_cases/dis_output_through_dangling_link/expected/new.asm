        ORG     &H0000
        NOP                             ; 0000: F8
        RTN                             ; 0001: F7
