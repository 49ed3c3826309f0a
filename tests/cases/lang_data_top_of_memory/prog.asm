        ORG     &HFFF0
        DS      14
TOP:    DB      1,2
