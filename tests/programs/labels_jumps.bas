goto nowhere
let n = 0
label loop2
print 100
label loop
let n = n + 1
print n
if n = 3 then end
goto loop
