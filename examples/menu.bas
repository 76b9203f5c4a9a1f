REM "a text-mode menu in colour: choose with the number keys"
LET ROUNDS = 0
REPEAT
PAPER BLUE : INK WHITE : CLS
GOTOXY 30, 8
INK YELLOW
PRINT "Main menu"
INK WHITE
GOTOXY 28, 10
PRINT "1   say hello"
GOTOXY 28, 11
PRINT "2   count the visits"
GOTOXY 28, 12
PRINT "3   leave"
GOTOXY 28, 14
INPUT "Your choice", CHOICE
LET ROUNDS = ROUNDS + 1
INK 10
GOTOXY 28, 16
IF CHOICE = 1 THEN PRINT "Hello from Orvan Basic"
IF CHOICE = 2 THEN PRINT "You have seen the menu"; ROUNDS; "times"
IF CHOICE = 3 THEN EXIT
IF CHOICE <> 3 THEN GOTOXY 28, 18
IF CHOICE <> 3 THEN PRINT "Press a key for the menu"
IF CHOICE <> 3 THEN LET PAUSE$ = INKEY$
END REPEAT
PAPER BLACK : INK LIGHTGRAY : CLS
PRINT "Goodbye"
