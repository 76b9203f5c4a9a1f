FOR I = 1 TO 20000
PRINT I; "items"
NEXT I
PRINT "done"
