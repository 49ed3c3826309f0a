        ORG     0
        DS      &HFFFE
        DS      4
