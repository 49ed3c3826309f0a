	ORG	&H100
MAIN:
.used:
.spare:
#IFDEF	.used
#ENDIF
