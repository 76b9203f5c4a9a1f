10 REM A tenth of the work of the other systems: 20000 iterations.
20 REM There is no REPEAT with BREAK here: WHILE and a jump out of it.
30 K = 0
40 Z = 0
50 WHILE 1
60 K = K + 1
70 IF K MOD 2 = 1 THEN Z = Z + 3 ELSE Z = Z - 1
80 IF K >= 20000 THEN GOTO 100
90 WEND
100 PRINT Z
110 SYSTEM
