        ORG     &H100
        #IF     1
        NOP
