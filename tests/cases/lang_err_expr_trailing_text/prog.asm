        ORG     &H100
        DW      5,(1)2
