        ORG     &H100
        START   &H100
        START   &H100
