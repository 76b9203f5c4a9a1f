PRINT 1;2;3;4;5;6
PRINT
PRINT ;5
PRINT "A";
PRINT 1.5;-1.5;123456;1234567
print "Mixed Case", "a:b"
PRINT "X";;"Y"
