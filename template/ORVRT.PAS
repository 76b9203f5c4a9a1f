{ ORVRT.PAS: the runtime template of Orvan Basic.
  The translator copies this file ahead of every translated program; the generated
  statements follow its last line and the program ends with "END.". It links the program
  with the runtime archive liborvanprogram.a, which holds the C++ library too, so the program
  needs nothing of Orvan Basic when it runs. Build a translated program with
    fpc -Mtp -O2 -Fl<library dir> -k--dynamic-list=<exported_symbols.list> PROG.PAS
  (-O3 and above unroll loops and break on empty constant ranges; the list exports the
  runtime's functions to the window module). The program takes no
  arguments; ORVAN_DISPLAY chooses the display (window, terminal or stream) and
  ORVAN_SCREENSHOT names a PNG file for the final screen. Its exit codes are the runtime's. }
program OrvanProgram;

{$MODE TP}             { string = string[255], Integer = 16 bits, Real = double }
{$H-}
{$V+}                  { a var parameter of type string takes only a string[255] }
{$MODESWITCH RESULT}   { Result in LoadVariable below; must follow the MODE directive }
{$MODESWITCH CVAR}     { variables that live in the runtime }
{$GOTO ON}
{$WARN 5014 OFF}       { no warning for the labels a program does not use }
{$LINKLIB orvanprogram} { the runtime with the C++ library }
{$LINKLIB m}
{$LINKLIB dl}
{$LINKLIB c}           { the C start-up: the end of the program leaves through exit() }

{ One label for each entry of the translator's label table. }
label
  _0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20,
  _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39,
  _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58,
  _59, _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77,
  _78, _79, _80, _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96,
  _97, _98, _99, _100, _101, _102, _103, _104, _105, _106, _107, _108, _109, _110, _111, _112,
  _113, _114, _115, _116, _117, _118, _119, _120, _121, _122, _123, _124, _125, _126, _127,
  _128, _129, _130, _131, _132, _133, _134, _135, _136, _137, _138, _139, _140, _141, _142,
  _143, _144, _145, _146, _147, _148, _149, _150, _151, _152, _153, _154, _155, _156, _157,
  _158, _159, _160, _161, _162, _163, _164, _165, _166, _167, _168, _169, _170, _171, _172,
  _173, _174, _175, _176, _177;

var
  { The counters of translated FOR loops by nesting depth, and a counter as decimal text.
    Both belong to the runtime, which sets every counter to -1 at start; they are named by
    their symbols in the runtime (orvan::ForLoopIndex and orvan::ForLoopIndexStr). }
  ForLoopIndex: array[0..51] of Integer; external name '_ZN5orvan12ForLoopIndexE';
  ForLoopIndexStr: string; external name '_ZN5orvan15ForLoopIndexStrE';

{ The runtime's entry points. Texts pass as pointers to the short strings. }
procedure RunConstructors; cdecl; external name 'orvan_run_program_constructors';
procedure StartProgram; cdecl; external name 'orvan_start_program';
procedure ExecuteCommand(const Line: string); cdecl; external name 'orvan_execute_command';
procedure SaveVariable(const Name, Value: string); cdecl; external name 'orvan_save_variable';
procedure LoadVariableInto(const Name: string; var Value: string); cdecl;
  external name 'orvan_load_variable';
function Evaluate(const Expression: string): Real; cdecl; external name 'orvan_evaluate';

{ The decimal text of a loop's counter, the text the compiler's own str writes for an Integer.
  This str takes the place of the compiler's in the generated statements, which use it only
  for a counter and ForLoopIndexStr: the runtime writes the text and remembers the counter, so
  that saving that text stores the number itself. Texts must be string[255] ($V+). }
procedure str(Value: Integer; var Text: string); cdecl; external name 'orvan_counter_text';

function LoadVariable(const Name: string): string;
begin
  LoadVariableInto(Name, Result);
end;

{ The main block: the C++ constructors Free Pascal's start-up leaves out, the start-up
  (banner, saved screen, text mode, runtime set-up), then the generated statements. }
begin
  RunConstructors;
  StartProgram;
