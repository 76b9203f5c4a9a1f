#!/usr/bin/env bash
# orvan debug at its command prompt, driven through pipes with no controlling terminal (so it
# talks on standard error and reads standard input): each case is a program, the commands
# typed, the debugger's exact words and, where it matters, the program's exact output.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "debug_sessions.sh ORVAN  (scripted sessions of orvan debug)" "$@"
orvan=$1
enter_work_folder
keep_going=1

cat >LOOP.BAS <<'BAS'
let n = 0
label top
for i = 1 to 3
let n = n + i
if n > 3 then print "big"; n
next i

print "sum"; n
BAS
cat >NESTED.BAS <<'BAS'
open "out.txt" for output as 1
let k = 0
repeat
for j = 1 to 2
write 1, j
next j
let k = k + 1
if k = 2 then break
end repeat
close 1
print "k"; k
BAS
cat >RANDOM.BAS <<'BAS'
let x = random(1000)
let y = random(1000)
print x; y
BAS
cat >ASK.BAS <<'BAS'
input "name", a$
print "hello "; a$
BAS
cat >FAULT.BAS <<'BAS'
print "a"
print 1/0
print "b"
BAS
cat >FILE.BAS <<'BAS'
open "kept.txt" for output as 3
let a$ = "first"
write 3, a$
let a$ = "second"
write 3, a$
print "not reached"
BAS

# session NAME PROGRAM, then on standard input: the commands, a line "--- debugger", the
# debugger's words, and optionally a line "--- output" and the program's standard output.
session() {
    local name=$1 program=$2 case_text
    case_text=$(cat)
    awk '/^--- /{exit} {print}' <<<"$case_text" >commands.txt
    awk '/^--- debugger$/{on=1; next} /^--- output$/{on=0} on' <<<"$case_text" >expected.txt
    # The open files' paths lie in the work folder, which is "." in the expected words.
    setsid -w "$orvan" debug --display=stream "$program" <commands.txt >output.txt 2>raw.txt
    sed "s|$(pwd -P)/|./|g" raw.txt >debugger.txt
    cmp -s expected.txt debugger.txt || fail "$name: the debugger said
$(diff expected.txt debugger.txt)"
    if grep -q '^--- output$' <<<"$case_text"; then
        awk '/^--- output$/{on=1; next} on' <<<"$case_text" >expected.txt
        cmp -s expected.txt output.txt || fail "$name: the program wrote
$(diff expected.txt output.txt)"
    fi
}

session "breakpoints on lines and labels, with conditions, listed and deleted" LOOP.BAS <<'CASE'
break 5 if n > 3
break top
break 7
break 42
break nowhere
break 4 if
break
delete 2
delete 9
delete x
continue
print i
continue
--- debugger
line 1: let n = 0
breakpoint 1 at line 5 if n > 3
breakpoint 2 at line 3 (label TOP)
break: line 7 holds no statement
break: no line 42: the program ends at line 8
break: no label NOWHERE
break: a condition is missing after 'if'
breakpoint 1 at line 5 if n > 3
breakpoint 2 at line 3 (label TOP)
breakpoint 2 deleted
delete: no breakpoint 9
delete: 'x' is no breakpoint number
breakpoint 1, line 5: if n > 3 then print "big"; n
3
the program ended
--- output
big       6 
sum       6 
CASE

session "a condition that cannot be evaluated is told once, and its breakpoint keeps stopping" LOOP.BAS <<'CASE'
break 4 if n / 0 > 1
continue
continue
continue
continue
--- debugger
line 1: let n = 0
breakpoint 1 at line 4 if n / 0 > 1
breakpoint 1: the condition 'n / 0 > 1' cannot be evaluated: division by zero (run-time error 200); the breakpoint stops here every time
breakpoint 1, line 4: let n = n + i
breakpoint 1, line 4: let n = n + i
breakpoint 1, line 4: let n = n + i
the program ended
CASE

session "step goes line by line, into loops and back to their FOR line" LOOP.BAS <<'CASE'
step
step
step
step
step
step
print n
quit
--- debugger
line 1: let n = 0
line 3: for i = 1 to 3
line 4: let n = n + i
line 5: if n > 3 then print "big"; n
line 6: next i
line 3: for i = 1 to 3
line 4: let n = n + i
1
--- output
CASE

session "next runs a loop the line opens as one step, and an IF with its branch" LOOP.BAS <<'CASE'
next
next
print n
break 5
continue
--- debugger
line 1: let n = 0
line 3: for i = 1 to 3
line 8: print "sum"; n
6
breakpoint 1 at line 5
the program ended
--- output
big       6 
sum       6 
CASE

session "next in a loop body runs an inner loop whole; a REPEAT line opens its loop" NESTED.BAS <<'CASE'
next
next
step
next
where
step
step
step
where
next
next
next
next
print j
print k
quit
--- debugger
line 1: open "out.txt" for output as 1
line 2: let k = 0
line 3: repeat
line 4: for j = 1 to 2
line 7: let k = k + 1
line 7: let k = k + 1
  in the REPEAT loop of line 3
  file #1 open for writing: ./out.txt
line 8: if k = 2 then break
line 9: end repeat
line 4: for j = 1 to 2
line 4: for j = 1 to 2
  in the REPEAT loop of line 3
  file #1 open for writing: ./out.txt
line 7: let k = k + 1
line 8: if k = 2 then break
line 9: end repeat
line 10: close 1
2
2
--- output
CASE

session "print evaluates as the program would and leaves it as it was" RANDOM.BAS <<'CASE'
step
print random(1000)
print random(1000)
print random(1000) * 0
print 1/0
print "a" + "b"
print mid$("hello", 2, 3)
print x
continue
--- debugger
line 1: let x = random(1000)
line 2: let y = random(1000)
56
56
0
print: division by zero (run-time error 200)
"a+b"
"ell"
0
the program ended
--- output
      0      56 
CASE

session "watch stops at the line after the change, showing both values" NESTED.BAS <<'CASE'
watch k
watch j
continue
continue
continue
continue
continue
continue
--- debugger
line 1: open "out.txt" for output as 1
watching K (now 0)
watching J (now 0)
J: 0 -> 1
line 5: write 1, j
J: 1 -> 2
line 5: write 1, j
K: 0 -> 1
line 8: if k = 2 then break
J: 2 -> 1
line 5: write 1, j
J: 1 -> 2
line 5: write 1, j
K: 1 -> 2
line 8: if k = 2 then break
end of the debugger's input: the program runs on
the program ended
--- output
k       2 
CASE

session "quit ends the program with its files closed" FILE.BAS <<'CASE'
break 6
continue
where
quit
--- debugger
line 1: open "kept.txt" for output as 3
breakpoint 1 at line 6
breakpoint 1, line 6: print "not reached"
line 6: print "not reached"
  file #3 open for writing: ./kept.txt
--- output
CASE
[[ $(tr -d '\r' <kept.txt 2>/dev/null) == $'first\nsecond' ]] || fail "quit lost the file: $(cat kept.txt 2>&1)"

session "a run-time error ends the session with its code, before the error's own line" FAULT.BAS <<'CASE'
continue
--- debugger
line 1: print "a"
the program ended with exit code 200
FAULT.BAS:2: error: Runtime error 200 at line 2: PRINT 1/0: division by zero.
--- output
a 
CASE

session "the program's input follows the commands; at their end it runs on" ASK.BAS <<'CASE'
next
Ada
--- debugger
line 1: input "name", a$
line 2: print "hello "; a$
end of the debugger's input: the program runs on
the program ended
--- output
name 
hello  ADA 
CASE

session "commands that are not right say so; vars takes a prefix" LOOP.BAS <<'CASE'
frobnicate 3
print
watch
break top extra
vars key
vars quit[2
continue
--- debugger
line 1: let n = 0
unknown command 'frobnicate'; help lists the commands
print: an expression is missing
watch: a variable's name is missing
break: no label TOP EXTRA
KEYPRESSED (number) = 0
QUIT[2] (number) = 0
QUIT[20] (number) = 0
QUIT[21] (number) = 0
QUIT[22] (number) = 0
QUIT[23] (number) = 0
the program ended
CASE
# The whole store, in the order of creation: the predefined names, the keyboard's two, the
# repeat loops' flags, then the program's own.
printf 'break 8\ncontinue\nvars\n' | setsid -w "$orvan" debug --display=stream LOOP.BAS >/dev/null 2>debugger.txt
sed -n '4,5p;25,27p;50,$p' debugger.txt >vars.txt
cat >expected.txt <<'TXT'
VGAHI (number) = 11
TEXT (number) = 3
INKEY$ (string) = "\x00"
KEYPRESSED (number) = 0
QUIT[1] (number) = 0
N (number) = 6
I (number) = 3
INDEX (number) = 3
end of the debugger's input: the program runs on
the program ended
TXT
cmp -s expected.txt vars.txt || fail "vars: $(diff expected.txt vars.txt)"

# SIGINT (Ctrl-C) with the commands coming through a pipe: the program, in a loop of a jump
# alone, stops where it is and the prompt comes back, twice; a SIGINT while the prompt waits
# ends the program with exit status 130.
printf 'label spin\ngoto spin\n' >SPIN.BAS
mkfifo commands
(trap - INT; exec setsid -w "$orvan" debug --display=stream SPIN.BAS <commands >output.txt 2>debugger.txt) &
debugged=$!
exec 5>commands
for typed in continue continue ''; do
    [[ -n $typed ]] && printf '%s\n' "$typed" >&5
    sleep 0.5
    kill -INT $debugged
    sleep 0.3
done
exec 5>&-
wait $debugged
code=$?
cat >expected.txt <<'TXT'
line 2: goto spin
interrupted, line 2: goto spin
interrupted, line 2: goto spin
the program ended with exit code 130
TXT
[[ $code == 130 ]] || fail "SIGINT at the prompt: exit status $code, not 130"
cmp -s expected.txt debugger.txt || fail "SIGINT: the debugger said
$(diff expected.txt debugger.txt)"
exit $status
