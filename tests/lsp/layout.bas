let total = 0
    label again
for row = 1 to 3
print "row"; row
        repeat
let total = total + row
	print "a tab: this line never runs"
if total > 2 then exit
   
end repeat
print "Mixed Case, kept"; total
 print "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"; row
next row
print "unpaired quote stays as it is
print "done"; total
