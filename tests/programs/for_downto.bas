for i = 10 to 1 step 2
print i
next i
for j = 5 to 5
print j
next j
