        ORG &H7000
START:  LD $1,2
        JP NOWHERE
