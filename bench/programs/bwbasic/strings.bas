S$ = ""
Q = 0
FOR K = 1 TO 20000
S$ = S$ + "abc"
IF LEN(S$) > 60 THEN S$ = RIGHT$(S$, 30)
W$ = MID$(S$, 5, 3)
Q = Q + LEN(W$) + LEN(S$)
NEXT K
PRINT Q
PRINT S$
SYSTEM
