        ORG     &H100
        START   &HFF
        NOP
