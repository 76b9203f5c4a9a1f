for k = 1 to 3
let k = 100
print k
next k
print index
for k = 1 to 3
for j = 1 to 10 step 5
print j
next j
print k
next k
