print "BEFORE"
print 1
