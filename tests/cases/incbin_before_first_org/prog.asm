 #INCBIN (x.bin)
 ORG &H100
