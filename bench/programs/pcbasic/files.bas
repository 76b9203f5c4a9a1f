10 OPEN "O", #1, "numbers.txt"
20 FOR K = 1 TO 20000
30 PRINT #1, K
40 NEXT K
50 CLOSE #1
60 Q# = 0
70 OPEN "I", #2, "numbers.txt"
80 FOR K = 1 TO 20000
90 INPUT #2, V#
100 Q# = Q# + V#
110 NEXT K
120 CLOSE #2
130 PRINT Q#
140 SYSTEM
