let n = 0
label top
for i = 1 to 10 step 2
print i
next i

repeat
let n = n + 1
end repeat
goto top
