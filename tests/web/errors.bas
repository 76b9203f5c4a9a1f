REM "SHELL starts nothing in a page and the program goes on, to a run-time error"
SHELL "echo" from the shell
PRINT "after the shell"
LET Z = 0
LET Q = 1 / Z
PRINT "never"
