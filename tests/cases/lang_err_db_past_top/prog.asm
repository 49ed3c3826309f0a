        ORG     &HFFFF
        DB      1,2
