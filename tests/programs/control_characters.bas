print "A	B"
print "xy"
print "é"
