        ORG     &H100
X:      NOP
