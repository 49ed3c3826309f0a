        ORG     &H100
        DB      7,256           ; over a byte
