        ORG     &H100
        DB      1(2)
