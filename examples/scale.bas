REM "a scale on the speaker: the notes are kept in an array"
DIM NOTE[8]
LET NOTE[1] = 262
LET NOTE[2] = 294
LET NOTE[3] = 330
LET NOTE[4] = 349
LET NOTE[5] = 392
LET NOTE[6] = 440
LET NOTE[7] = 494
LET NOTE[8] = 523
PRINT "playing eight notes"
FOR PLACE = 1 TO 8
PRINT PLACE; NOTE[PLACE]
BEEP NOTE[PLACE], 60
NEXT PLACE
BEEP 1047, 150
PRINT "done"
