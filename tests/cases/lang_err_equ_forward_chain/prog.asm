X:      EQU     Y
Y:      EQU     Z
Z:      EQU     5
