        ORG     &H100
L1:     NOP
L1:     NOP
