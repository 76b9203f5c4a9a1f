REM "colours, the code page's line characters, and text that looks like markup to a browser"
PAPER BLUE : INK WHITE : CLS
GOTOXY 10, 3
INK YELLOW
PRINT "╔══════════╗"
GOTOXY 10, 4
PRINT "║ Orvan ░▒▓║"
GOTOXY 10, 5
PRINT "╚══════════╝"
INK 12
GOTOXY 5, 8
PRINT "</script><script>document.body.remove()</script> <!-- ]]> @ORVAN_PROGRAM@"
PAPER BLACK : INK LIGHTGRAY
GOTOXY 1, 20
PRINT "the end"
