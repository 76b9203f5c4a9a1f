let score = 0
label top
for i = 1 to 3
prnt "typo"
let score = score + i
next i
print scorr
if score > 5 then goto top
print "été 😀, ok"
total = 1
input "name", who$
print who$; score
for k = 1 to 1/0
next k
repeat
for j = 1 to 2
end repeat
next j
