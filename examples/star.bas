REM "catch the star: the keys a and d move you and q gives up"
LET SPOT = 5
LET MOVES = 0
PRINT "the star is at 10 and you are at"; SPOT
REPEAT
LET MOVE$ = INKEY$
LET MOVES = MOVES + 1
IF MOVE$ = "a" THEN LET SPOT = SPOT - 1
IF MOVE$ = "d" THEN LET SPOT = SPOT + 1
IF MOVE$ <> "q" THEN PRINT "you are at"; SPOT
IF MOVE$ = "q" THEN EXIT
IF SPOT = 10 THEN EXIT
END REPEAT
IF SPOT = 10 THEN PRINT "you caught the star in"; MOVES; "moves"
IF SPOT <> 10 THEN PRINT "you gave up"
