; A short form reaches the register SZ holds when it runs, here $15; the
; trace names it, and each flag an instruction changed.
        ORG &H7000
MAIN:   LD $15,&HF0
        PSR SZ,15
        LD $1,&H10
        AD $1,$SZ
        AD $1,&H21
        RTN
