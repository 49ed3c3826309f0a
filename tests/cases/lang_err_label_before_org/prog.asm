L1:     ORG     &H7000
