#!/usr/bin/env bash
# Sessions of the prompt read from a pipe: each case's lines go to `orvan repl` on standard
# input, and what it writes (standard output and standard error together) must be exactly the
# case's output. Usage: prompt_sessions.sh ORVAN
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "prompt_sessions.sh ORVAN  (scripted sessions of orvan repl)" "$@"
orvan=$1
keep_going=1
enter_work_folder

names=() inputs=() outputs=()
session() { names+=("$1"); inputs+=("$2"); outputs+=("$3"); }

session "a statement runs at once" \
'print 6 * 7' \
'     42 '

session "variables last from line to line" \
'let n = 5
let n = n + 1
print n' \
'      6 '

session "a FOR loop is gathered until its NEXT, nested loops until the outer one closes" \
'for i = 1 to 2
for j = 1 to 2
print i * 10 + j
next j
next i
print "done"' \
'     11 
     12 
     21 
     22 
done '

session "a REPEAT loop runs once closed, and BREAK leaves it" \
'repeat
let k = k + 1
if k = 3 then break
end repeat
print k' \
'      3 '

session "a label stays open until an empty line, so the GOTO after it finds it; END ends the entry" \
'let c = 0
label top
let c = c + 1
print c
if c = 3 then end
goto top

print "back"' \
'      1 
      2 
      3 
back '

session "a run-time error ends the entry, named by the line .list shows, and the session goes on" \
'print "a"
for i = 1 to 3
print 10 / (2 - i)
next i
print "b"' \
'a 
     10 
prompt:3: error: Runtime error 200 at line 3: PRINT 10 / (2 - I): division by zero.
b '

session "STOP ends the entry, a recorded error is shown, a refused loop is not run" \
'stop
close 99
for i = 1 to 40000
print i
next i
print "alive"' \
'prompt:2: error: File number for closing files must be in the range 0 ---> 47 (statement: CLOSE 99)
prompt:3: error: the FOR loop runs from 1 to 40000; its counter has 16 bits, so both bounds must lie between -32768 and 32767
alive '

session "INPUT takes the next line of the input, not the prompt" \
'input a
42
print a + 1' \
'
     43 '

session "a loop left open at the end of the input is reported" \
'for i = 1 to 3
print i' \
'prompt:1: error: the FOR loop that starts here is never closed (by NEXT)'

session ".list numbers the entries that translated; .vars shows the program's variables in creation order" \
'let b = 2
let a$ = "x y"
next
for i = 1 to 2
next i
.list
.vars' \
'1  let b = 2
2  let a$ = "x y"
3  next
4  for i = 1 to 2
5  next i
B = 2.0000000000E+00
A$ = "x y"
I = 2
INDEX = 2'

session ".run runs the program from a new store; .new forgets program and variables" \
'let n = 0
let n = n + 1
print n
.run
.run
.new
.list
.vars
print n' \
'      1 
      1 
      1 
      0 '

session ".save then .load gives the same program back, which .run runs; .load finds a file as DOS would" \
'let t = 1
for i = 1 to 3
let t = t * 2
next i
print t
.save PROG.BAS
.new
.load prog.bas
.list
.run' \
'      8 
Saved 5 lines to PROG.BAS.
Loaded 5 lines from PROG.BAS.
1  let t = 1
2  for i = 1 to 3
3  let t = t * 2
4  next i
5  print t
      8 '

session "the commands that are not, or lack their file, are refused; .quit ends the session" \
'.bogus
.load
.list everything
.load nothing.bas
.quit
print "never"' \
'unknown command .bogus (.help lists the commands)
.load needs a file name: .load FILE
.list takes nothing after it
cannot load nothing.bas: No such file or directory'

session ".help lists the commands" \
'.help' \
'.load FILE   make the program of FILE the session'"'"'s program (it does not run)
.run         run the session'"'"'s program from a new store
.list        show the session'"'"'s program with its line numbers
.vars        show the variables, oldest first
.save FILE   write the session'"'"'s program to FILE
.new         forget the program and every variable
.help        show these commands
.quit        leave (Ctrl-D too)'

for i in "${!names[@]}"; do
    actual=$(printf '%s\n' "${inputs[i]}" | timeout 20 "$orvan" repl 2>&1)
    code=$?
    [[ $code == 0 ]] || fail "${names[i]}: exit code $code"
    if [[ $actual != "${outputs[i]}" ]]; then
        fail "${names[i]}:
$(diff <(printf '%s\n' "${outputs[i]}") <(printf '%s\n' "$actual"))"
    fi
done

# The saved program is a source as any other: CR LF line ends.
[[ $(od -c PROG.BAS | head -1) == *'1  \r  \n'* ]] || fail "PROG.BAS does not end its lines with CR LF"

# Ctrl-C (SIGINT) ends an entry that loops without a statement in it (a label and a jump, an
# empty REPEAT loop), and only the entry: the session goes on with the next line.
mkfifo typed
(trap - INT; exec "$orvan" repl <typed >interrupted.txt 2>&1) &
repl=$!
exec 5>typed
for loop in 'label spin\ngoto spin\n\n' 'repeat\nend repeat\n'; do
    printf "$loop" >&5
    sleep 0.5
    kill -INT $repl
    sleep 0.3
done
printf 'print "on"\n' >&5
exec 5>&-
wait $repl
code=$?
expected='Stopped at line 2.
Stopped at line 4.
on '
[[ $code == 0 && $(cat interrupted.txt) == "$expected" ]] ||
    fail "Ctrl-C in a loop of jumps: exit code $code, output: $(cat interrupted.txt)"

# Without a command and without a terminal there is no prompt: the usage error as before.
message=$("$orvan" </dev/null 2>&1)
[[ $? == 2 && $message == "orvan: no command given;"* ]] || fail "orvan alone from a pipe: $message"
exit $status
