REM "what keys typed on the page give to INPUT, to INKEY$ and to a loop that polls"
OPEN "KEYS.TXT" FOR OUTPUT AS 1
INPUT "Your name", NAME$
WRITE 1, NAME$
LET K$ = INKEY$
WRITE 1, K$
PRINT "press a key"
REPEAT
IF KEYPRESSED = 1 THEN EXIT
END REPEAT
LET E$ = INKEY$
WRITE 1, E$
WRITE 1, INKEY$
CLOSE 1
PRINT "thank you"; NAME$
