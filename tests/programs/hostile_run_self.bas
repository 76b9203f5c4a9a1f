LET C$ = "RUN C$"
RUN C$
PRINT "after the line that runs itself"
LET D$ = "PRINT 1 : RUN D$"
RUN D$
PRINT "after the line that prints and runs itself"
LET E$ = "IF 1 = 1 THEN RUN E$"
RUN E$
PRINT "after the condition that runs itself"
LET F$ = "RUN G$"
LET G$ = "RUN F$"
RUN F$
PRINT "after two lines that run each other"
RUN NOSUCH$
RUN 5
PRINT "end"
