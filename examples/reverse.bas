REM "string functions: one function per expression and CONCAT$ to join"
LET WORD$ = "stressed"
LET BACK$ = ""
FOR PLACE = 1 TO 8
LET LETTER$ = MID$(WORD$, 9 - PLACE, 1)
LET BACK$ = CONCAT$(BACK$, LETTER$)
NEXT PLACE
PRINT WORD$; "backwards is"; BACK$
PRINT UCASE$(BACK$)
PRINT LEFT$(WORD$, 6)
PRINT RIGHT$(WORD$, 3)
PRINT CHR$(65 + 25)
