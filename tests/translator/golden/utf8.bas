print "café ┌─┐"
label début
let prix$ = "5 €"
goto début
