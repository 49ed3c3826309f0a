; plain source

	ORG	&H1000
BEGIN:
  LBL2:   ; label with comment
	;indented comment
   
	DB	1, 2,3,4,5   ; five bytes
FINISH: DBÅ@&H10 ; sjis blank
