PRINT "before"
SHELL "echo" from the shell
PRINT "after"
