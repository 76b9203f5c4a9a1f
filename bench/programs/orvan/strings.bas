LET S$ = ""
LET Q = 0
FOR K = 1 TO 20000
LET S$ = CONCAT$(S$, "abc")
IF LEN(S$) > 60 THEN LET S$ = RIGHT$(S$, 30)
LET W$ = MID$(S$, 5, 3)
LET Q = Q + LEN(W$) + LEN(S$)
NEXT K
PRINT Q
PRINT S$
