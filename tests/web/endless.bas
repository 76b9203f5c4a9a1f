REM "writes a line and then runs until Ctrl-C ends it"
OPEN "LOG.TXT" FOR OUTPUT AS 1
LET LINE$ = "started"
WRITE 1, LINE$
REPEAT
LET N = N + 1
END REPEAT
