for k = 1 to 10 step 2
print k
next k
print index
for k = 1 to 10 step 3
print k
next k
