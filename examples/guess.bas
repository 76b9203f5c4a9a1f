REM "number guessing: the computer thinks of a number from 1 to 100"
REM "without randomize the generator starts the same way in every run"
LET SECRET = RANDOM(100)
LET SECRET = RANDOM(100) + 1
LET TRIES = 0
PRINT "I am thinking of a number from 1 to 100."
REPEAT
INPUT "Your guess", GUESS
LET TRIES = TRIES + 1
IF GUESS < SECRET THEN PRINT "Too low."
IF GUESS > SECRET THEN PRINT "Too high."
IF GUESS = SECRET THEN EXIT
END REPEAT
PRINT "Right! You needed"; TRIES; "tries."
