rem every rule once
label start
  let total = 0
for k = 10 to 1 step 3
let total = total + k
next k
repeat
if total > 5 then break
end repeat
label start2
goto art
if total = 22 then goto start2
	print "tab"
gotoxy 1, 1
next
end repeat
