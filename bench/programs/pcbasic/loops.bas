10 REM A tenth of the work of the other systems: 10 x 10000 iterations.
20 N# = 0
30 FOR J = 1 TO 10
40 FOR I = 1 TO 10000
50 N# = N# + I * 2
60 NEXT I
70 NEXT J
80 PRINT N# / 1000000#
90 SYSTEM
