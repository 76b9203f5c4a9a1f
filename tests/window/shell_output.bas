PRINT "before"
SHELL "echo" "from the shell" ; "ls" "no-such-file"
LET K$ = INKEY$
