        ORG     &H7000
        START   L7000
L7000:  LD      $5,&H64                 ; 7000: 42 05 64
L7003:  SB      $5,&H01                 ; 7003: 49 05 01
        JR      NZ,L7003                ; 7006: B4 84
        RTN                             ; 7008: F7
        DB      &H19                    ; 7009: 19  (no instruction)
