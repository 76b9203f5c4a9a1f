let k = 0
repeat
let k = k + 1
if k = 3 then break
print k
end repeat
print 99
repeat
let m = 0
repeat
let m = m + 1
if m = 2 then break
end repeat
print m
break
end repeat
print repindex
