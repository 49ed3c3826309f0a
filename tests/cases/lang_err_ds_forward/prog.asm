        ORG     &H100
        DS      N               ; N comes later
N:      EQU     4
