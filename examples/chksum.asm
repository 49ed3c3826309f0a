; CHKSUM: $0,$1 := the 16-bit sum of the $2 bytes from IX on (1 to 255);
; IX ends one past the block, $2 at 0.
        ORG &H7000
CHKSUM: LD $0,0
        LD $1,0
        LD $5,0             ; the high byte of each addend
LOOP:   LDI $4,(IX+0)
        ADW $0,$4
        SB $2,1
        JR NZ,LOOP
        RTN
