REM "a conversion table: a loop with a step"
PRINT "celsius"; "fahrenheit"; "kelvin"
FOR DEGREES = 0 TO 100 STEP 20
PRINT DEGREES; DEGREES * 9 / 5 + 32; DEGREES + 273.15
NEXT DEGREES
PRINT "counting down"
FOR DEGREES = 10 TO 0 STEP 5
PRINT DEGREES
NEXT DEGREES
