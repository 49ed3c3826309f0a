; The routine comes from an include file.
        ORG &H7000
        START MAIN
#INCLUDE (inc.asm)
