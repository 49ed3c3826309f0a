        ORG     &H100
        DB      ''
