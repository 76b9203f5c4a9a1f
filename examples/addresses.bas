REM "an address book kept in a text file"
OPEN "book.txt" FOR OUTPUT AS 1
FOR ENTRY = 1 TO 3
INPUT "Name", WHO$
INPUT "Phone", PHONE$
WRITE 1, WHO$
WRITE 1, PHONE$
NEXT ENTRY
CLOSE 1
PRINT "Three entries saved. Reading them back."
OPEN "book.txt" FOR INPUT AS 2
FOR ENTRY = 1 TO 3
READ 2, WHO$
READ 2, PHONE$
PRINT ENTRY; WHO$; PHONE$
NEXT ENTRY
CLOSE 2
