REM "the sieve: strike out the multiples of every number up to 7"
DIM SIEVE[50]
FOR NUM = 2 TO 7
LET MULT = NUM + NUM
REPEAT
IF MULT <= 50 THEN LET SIEVE[MULT] = 1
LET MULT = MULT + NUM
IF MULT > 50 THEN EXIT
END REPEAT
NEXT NUM
PRINT "the primes up to 50"
LET FOUND = 0
FOR NUM = 2 TO 50
IF SIEVE[NUM] = 0 THEN PRINT NUM
IF SIEVE[NUM] = 0 THEN LET FOUND = FOUND + 1
NEXT NUM
PRINT "found"; FOUND; "primes"
