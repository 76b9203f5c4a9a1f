#!/bin/bash
# Writes the fuzz targets' seed corpora into a folder, one subfolder per target.
#
#   fuzz/make_seeds.sh FOLDER
#
# Statement lines come from the golden programs (tests/programs/*.bas, one seed per distinct
# line); the evaluator's seeds from fuzz/seeds as well; the number texts, the terminal's
# key sequences and the UTF-8 texts for the source decoder are written here.
set -eu
if [[ ${1:-} == -h || ${1:-} == --help || $# != 1 ]]; then
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    [[ $# == 1 ]] && exit 0 || exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=$1
rm -rf "$seeds"
mkdir -p "$seeds"/{evaluate,execute_command,evaluate_string,substitution,translate_line,number_text,key_decoder,statement_plans,source_decoder}

n=0
while IFS= read -r line; do
    n=$((n + 1))
    for target in execute_command evaluate_string evaluate; do
        printf '%s' "$line" >"$seeds/$target/line$n"
    done
done < <(cat "$root"/tests/programs/*.bas | tr -d '\r' | sort -u | head -c 1000000)
cp "$root"/fuzz/seeds/* "$seeds/evaluate/"

# Whole programs (up to 4,096 bytes) for the translator, and stores with an expression.
for program in "$root"/tests/programs/*.bas; do
    head -c 4096 "$program" | tr -d '\r' >"$seeds/translate_line/$(basename "$program" .bas)"
done
# Small programs for the statement plans: the first lines of each golden program, and the
# traps of substitution (prefixes, E, values that hold names, RUN, keyboard polls).
for program in "$root"/tests/programs/*.bas; do
    tr -d '\r' <"$program" | head -12 | head -c 1024 >"$seeds/statement_plans/$(basename "$program" .bas)"
done
i=0
for text in 'LET A = 1
LET AB = A + 2
PRINT AB ; A ; "AB"
LET A = A * 3' 'LET E = 2
LET X = 1.5
PRINT X * E ; X
LET E = X' 'LET S$ = "N"
LET N = 7
PRINT S$ ; N
LET T$ = CONCAT$(S$, S$)' 'LET C$ = "let v = v + 1"
RUN C$
PRINT V' 'IF KEYPRESSED = 1 THEN PRINT INKEY$
LET K$ = INKEY$
PRINT KEYPRESSED ; K$' 'DIM ZV[3]
LET I = 2
LET ZV[I] = I * 2
PRINT ZV[I] ; ZV[I+1]' 'LET V = 1E30
LET V = V * V
PRINT V / 0'; do
    i=$((i + 1))
    printf '%s' "$text" >"$seeds/statement_plans/program$i"
done

i=0
for text in 'A=5
B=A+1
A+B*2' 'N$="HELLO"
I=2
MID$(N$,I,2)' 'X[1]=4
I=1
X[I]+1' '1=11
1' 'AB=1
A=2
B=3
AB+A+B' 'S$="S$"
S$+S$' 'ABC=1
?XABX
BX=2
?XABX
!
X=3
XABX'; do
    i=$((i + 1))
    printf '%s' "$text" >"$seeds/substitution/store$i"
done

i=0
for text in 0 1 -1 0.5 1E10 1.7E38 -3.4E38 1E-38 2.2250738585E-38 123456789012 ' +12.5e-3' . 1e63 \
    0.000000001 99999999999.5 '-0'; do
    i=$((i + 1))
    printf '%s' "$text" >"$seeds/number_text/number$i"
done

# The first byte chooses the read size; then cursor and function keys, UTF-8, a cursor report.
i=0
for text in '\x01\x1b[A\x1b[B\x1bOP\x1b[15~' '\x03\xc3\xa9\xe2\x94\x80a' '\x00\x1b[12;40R' '\x05\x1b\x1b[1;5C\x7f\r'; do
    i=$((i + 1))
    printf "$text" >"$seeds/key_decoder/keys$i"
done

# Sources: the golden programs, and UTF-8 with a byte-order mark, missing characters, the line
# ends' own characters, a character cut short, a line of more than 255 characters and CR alone.
for program in "$root"/tests/programs/*.bas; do
    head -c 4096 "$program" >"$seeds/source_decoder/$(basename "$program" .bas)"
done
i=0
for text in '\xef\xbb\xbfPRINT "caf\xc3\xa9"\r\n' 'PRINT "\xe2\x82\xac \xe4\xb8\xad \xe2\x97\x99 \xe2\x99\xaa"\n' \
    'A\xc3\rB\n\xe2\x94' "$(printf '%0300d' 0)\xe2\x94\x80\r\rX"; do
    i=$((i + 1))
    printf "$text" >"$seeds/source_decoder/text$i"
done
