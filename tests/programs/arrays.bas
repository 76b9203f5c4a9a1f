DIM A[5]
LET I = 2
LET A[I+1] = 30
LET A[I*2] = 40
PRINT A[3]
PRINT A[I+2]
PRINT A[1]
LET A[2.5] = 7
PRINT A[3]
DIM N$[2]
LET N$[1] = "ONE"
LET N$[I] = "TWO"
PRINT N$[1];N$[2]
PRINT A[I]+A[3]
LET A[I] = A[I] + 1
PRINT A[2]
