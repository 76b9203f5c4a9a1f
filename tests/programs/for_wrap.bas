let n = 0
for i = 1 to 10 step -1
let n = n + 1
next i
print n
print i
for i = 32760 to 32767 step 4
print i
next i
for i = -32768 to 32767 step 16384
print i
next i
