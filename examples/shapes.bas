REM "graphics: a fan of lines in every colour"
SCREEN VGAHI
FOR RAY = 1 TO 15
INK RAY
LINE 320, 240, RAY*40, 0
NEXT RAY
INK YELLOW
RECTANGLE 20, 20, 619, 459
INK 12
CIRCLE 320, 240, 100
CIRCLE 320, 240, 150
INK WHITE
FOR DOT = 0 TO 63
PIXEL DOT*10, 470
NEXT DOT
PRINT "lines and a frame and circles and dots"
