; hello.asm - a first HD61700 program.
; It copies the text at MSG into the buffer at BUF, one byte at a time.

LENGTH: EQU     5

        ORG     &H7000
        START   MAIN

MAIN:   LDW     $2,MSG          ; $2,$3: source address
        LDW     $4,BUF          ; $4,$5: destination address
        LD      $6,LENGTH       ; bytes left
        LD      $7,1            ; step between bytes
        LD      $8,0
LOOP:   LD      $0,($2)         ; one byte of the text
        ST      $0,($4)
        ADW     $2,$7           ; next source byte
        ADW     $4,$7           ; next destination byte
        SB      $6,1
        JR      NZ,LOOP
        RTN

MSG:    DB      "HELLO"
BUF:    DS      LENGTH
