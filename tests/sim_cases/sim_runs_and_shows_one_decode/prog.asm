; Bytes that no instruction line assembles to, shown as the processor runs
; them: CMP $1 with bit 5 of its second byte set (only bits 7 and 6 tell
; the forms of &H1B apart), and ADBCM with a count field of 0, which counts
; one byte.
        ORG &H7000
        START MAIN
MAIN:   DB &H1B,&H21
        DB &HC0,0,0
        RTN
