SIZE:   EQU     4               ; constant
TWICE:  EQU     SIZE*2
THRICE: EQU     TWICE+SIZE
BASE:   EQU     &H2000
LATE:   EQU     LATER           ; deferred to pass 2
FWD:    EQU     LAST+1          ; deferred, over a label
        ORG     BASE
FIRST:  DB      SIZE,TWICE,THRICE
NEXT:   EQU     FIRST+SIZE
LEN:    EQU     NEXT-FIRST
        DW      LATE,NEXT,LEN
LATER:  EQU     5
A:      EQU     &H1234
        DW      1+2*3,(1+2)*3,1|2&3,1+2<<3,1<<2+3,8-2-1,1<2<3
        DW      2=2,3<>3,3><3,5=>5,5>=5,4=<3
        DW      -1>0,7/2,7%2,65535*2,1<<16,1<<33,32768>>15
        DW      &H1234.H,&H1234.u,&H1234.L,&H1234.d,0.N
        DW      !0,!7,!(1=2),!&H100.L,'A'+1,'+',A&&HFF,'AB'
LAST:   DW      FWD
