; data directives
        ORG     &H1000
TEXT:   DB      'AB',"C",0,255  ; five bytes
SIX:    DB      1,2,3,4,5,6
        DW      &H1234, -1
BUF:    DS      10

        DB      'A'+1,"it's",'say "hi"'
LABEL6789012: DB 7
LABEL67890123456: DB 8 ; sixteen
        DB      1,2,3,4,5,6,7,8,9,10,1 ; thirty
        DW      1,2,3,4,5,6,7,8,9,10,11,12 ; wider
        DW      LAST            ; forward
BIG:    DS      301
LAST:   NOP
        dw      &h10
EMPTY:          ; label alone
