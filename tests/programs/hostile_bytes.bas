PRINT "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿"
PRINT "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"
LET H$ = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâã"
OPEN "HIGH.TMP" FOR OUTPUT AS 1
WRITE 1, H$
CLOSE 1
OPEN "HIGH.TMP" FOR INPUT AS 2
READ 2, BACK$
CLOSE 2
IF BACK$ = H$ THEN PRINT "read back the same" ELSE PRINT "read back differently"
PRINT UCASE$("ab‚Šáz"); LCASE$("ABšZ")
LET €þ = 5
PRINT €þ + 1
LET Né = 7
PRINT Né
PRINT CHR$(200); CHR$(255); CHR$(128)
PRINT ASC("È")
ÿþ PRINT "after bytes before the keyword"
PRINT "tab	here", "bell", "escape[1m"
SHELL "rm" "-f" "HIGH.TMP"
PRINT "end"
