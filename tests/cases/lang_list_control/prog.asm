        ORG     &H200
        NOP
        #NOLIST
        NOP             ; hidden
        #LIST
        NOP
        #EJECT
        NOP
        #NOLIST
        #EJECT
        #LIST
        NOP
