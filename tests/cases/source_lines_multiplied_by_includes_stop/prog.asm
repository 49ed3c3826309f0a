        ORG     0
#INCLUDE (l1.inc)
#INCLUDE (l1.inc)
