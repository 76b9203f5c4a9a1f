OPEN "O", #1, "numbers.txt"
FOR K = 1 TO 20000
PRINT #1, K
NEXT K
CLOSE #1
Q = 0
OPEN "I", #2, "numbers.txt"
FOR K = 1 TO 20000
INPUT #2, V
Q = Q + V
NEXT K
CLOSE #2
PRINT Q
SYSTEM
