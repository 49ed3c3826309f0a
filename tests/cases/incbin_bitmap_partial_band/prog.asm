 ORG &H3000
 #INCBIN (tall.bmp)
 DB &H77
