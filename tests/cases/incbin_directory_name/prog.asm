 ORG &H1000
 #INCBIN (blobs/one.bin)
 #INCBIN (blobs)
