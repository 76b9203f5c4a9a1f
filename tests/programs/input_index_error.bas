INPUT "P", A[1/0]
PRINT "never"
