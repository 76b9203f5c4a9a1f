REM "two tones, and the program waits for each"
BEEP 440, 50
BEEP 880, 30
PRINT "after the tones"
