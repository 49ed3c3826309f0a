	DB	7
