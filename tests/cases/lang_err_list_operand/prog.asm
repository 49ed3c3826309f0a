        ORG     &H100
        #LIST   1
