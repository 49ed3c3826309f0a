        ORG     &H1000
        START   GO              ; taken in pass 2
        DB      1,2
GAP:    ORG     &H1008
GO:     NOP
        ORG     &H1009
        DB      3
