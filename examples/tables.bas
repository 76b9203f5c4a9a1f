REM "multiplication: nested loops share their step"
FOR ROW = 1 TO 3
FOR COL = 1 TO 4
PRINT ROW; "times"; COL; "is"; ROW*COL
NEXT COL
NEXT ROW
PRINT "squares and roots"
FOR ROW = 1 TO 5
PRINT ROW; ROW^2; SQRT(ROW)
NEXT ROW
