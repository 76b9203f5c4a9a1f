PRINT "café ┌─┐ Straße"
PRINT LEN("café"); ASC("é")
PRINT "5 € stays 5 ?"
INPUT "NAME", N$
PRINT N$; LEN(N$)
LET K$ = INKEY$
PRINT ASC(K$)
LET D$ = "é┌"
OPEN "DATA.TMP" FOR OUTPUT AS 1
WRITE 1, D$
CLOSE 1
SHELL "od" "-An" "-tx1" "DATA.TMP"
SHELL "rm" "-f" "DATA.TMP"
