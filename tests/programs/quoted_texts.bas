print "it's"
let n = 0
label a*)b
let n = n + 1
print n
if n = 2 then end
goto a*)b
