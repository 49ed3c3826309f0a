 ORG &H40
 #INCBIN (pic.bmp.bin)
 #INCBIN (pic.bm)
 #INCBIN (RAWFILE)
