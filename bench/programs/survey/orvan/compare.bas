LET A$ = "apple"
LET B$ = "banana"
LET C = 0
FOR I = 1 TO 20000
IF A$ < B$ THEN LET C = C + 1
IF A$ = "pear" THEN LET C = C + 100
NEXT I
PRINT C
