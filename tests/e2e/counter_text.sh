#!/usr/bin/env bash
# The template's str against Free Pascal's own: counter_text.sh TEMPLATE. A program made of the
# template and a main block of its own writes every 16-bit value with the template's str, in
# the orders loops give (rising, falling, jumps, two texts in turn, the text changed between
# two passes) and compares each text with the compiler's str. Then a counter's text changed
# after str, or copied elsewhere, is saved and read back: the store must hold the text as it
# stands, not the counter. Both with plans and without (ORVAN_PLANS=0). Skipped (exit code 77)
# without fpc.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "counter_text.sh TEMPLATE  (the template's str against Free Pascal's)" "$@"
template=$(realpath "$1")
library=$(dirname "$template")
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
enter_work_folder
export ORVAN_DISPLAY=stream

# The template without its main block; the program's own starts the runtime as the template's does.
main=$(grep -n $'^begin\r$' "$template" | tail -1 | cut -d: -f1)
head -n $((main - 1)) "$template" | tr -d '\r' >texts.pas
cat >>texts.pas <<'EOF'
var
  Failures: LongInt;
  Value, Seed, Pass: LongInt;
  Counter: Integer;
  Other: string;

{ The text str wrote for Counter against the compiler's own. }
procedure Compare(Order: string; Counter: Integer; const Got: string);
var
  Want: string;
begin
  System.Str(Counter, Want);
  if Got <> Want then begin
    inc(Failures);
    if Failures <= 10 then
      writeln(Order, ': str (', Counter, ') wrote "', Got, '", the compiler''s str writes "', Want, '"');
  end;
end;

procedure Shown(const Name: string);
begin
  writeln(Name, '=', LoadVariable(Name));
end;

begin
  RunConstructors;
  StartProgram;
  Failures := 0;
  for Value := -32768 to 32767 do begin
    Counter := Value;
    str(Counter, ForLoopIndexStr);
    Compare('rising', Counter, ForLoopIndexStr);
  end;
  for Value := 32767 downto -32768 do begin
    Counter := Value;
    str(Counter, ForLoopIndexStr);
    Compare('falling', Counter, ForLoopIndexStr);
  end;
  Seed := 12345;
  for Pass := 1 to 200000 do begin
    Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
    { Mostly one more than the last, as a loop counts; now and then anywhere. }
    if Seed mod 4 = 0 then
      Counter := Integer(Seed shr 8)
    else
      Counter := Counter + 1;
    str(Counter, ForLoopIndexStr);
    Compare('jumps', Counter, ForLoopIndexStr);
  end;
  for Value := -300 to 300 do begin
    Counter := Value;
    str(Counter, ForLoopIndexStr);
    str(Counter + 1, Other);
    Compare('two texts, the first', Counter, ForLoopIndexStr);
    Compare('two texts, the second', Counter + 1, Other);
  end;
  for Value := -300 to 300 do begin
    Counter := Value;
    str(Counter, ForLoopIndexStr);
    Compare('changed between', Counter, ForLoopIndexStr);
    case Value mod 4 of
      0: ForLoopIndexStr[1] := '8';
      1: ForLoopIndexStr := ForLoopIndexStr + '0';
      2: ForLoopIndexStr[0] := Chr(Length(ForLoopIndexStr) - 1);
      3: ForLoopIndexStr := '';
    end;
  end;
  writeln('mismatches: ', Failures);

  str(41, ForLoopIndexStr);
  ForLoopIndexStr[2] := '7';
  SaveVariable('A', ForLoopIndexStr);
  str(41, ForLoopIndexStr);
  ForLoopIndexStr := ForLoopIndexStr + '0';
  SaveVariable('B', ForLoopIndexStr);
  str(123, ForLoopIndexStr);
  ForLoopIndexStr[0] := #2;
  SaveVariable('C', ForLoopIndexStr);
  str(-9, ForLoopIndexStr);
  Other := ForLoopIndexStr;
  SaveVariable('D', Other);
  str(-9, ForLoopIndexStr);
  SaveVariable('E', ForLoopIndexStr);
  str(10, Other);
  SaveVariable('F', ForLoopIndexStr);
  SaveVariable('G', Other);
  Shown('A'); Shown('B'); Shown('C'); Shown('D'); Shown('E'); Shown('F'); Shown('G');
  ExecuteCommand('PRINT E;G');
end.
EOF
expected='mismatches: 0
A=47
B=410
C=12
D=-9
E=-9
F=-9
G=10
     -9      10 '

if ! fpc -Mtp -O2 "-Fl$library" texts.pas >fpc.txt 2>&1; then
    tail -5 fpc.txt >&2
    fail "fpc could not compile the program"
fi
keep_going=1
for plans in 1 0; do
    fail_prefix="ORVAN_PLANS=$plans"
    got=$(ORVAN_PLANS=$plans ./texts 2>&1)
    [[ $got == "$expected" ]] || fail "got:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
done
exit $status
