10 S$ = ""
20 Q# = 0
30 FOR K = 1 TO 20000
40 S$ = S$ + "abc"
50 IF LEN(S$) > 60 THEN S$ = RIGHT$(S$, 30)
60 W$ = MID$(S$, 5, 3)
70 Q# = Q# + LEN(W$) + LEN(S$)
80 NEXT K
90 PRINT Q#
100 PRINT S$
110 SYSTEM
