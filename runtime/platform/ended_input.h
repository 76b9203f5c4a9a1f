#pragma once
// A program that keeps asking for input after its input has ended waits for what can never
// come. Only the stream display's input ends (standard input read to its end, the keys typed
// ahead used up); a terminal or a window can always send another key, so nothing here ever
// counts there.
//
// The rule: at the end of input INPUT still gives the empty text and LET ... = INKEY$ the
// character 0, AnswersAfterEnd times; the next such read ends the program. A polling loop is
// ended the same way when QuietKeyLinesAfterEnd lines that name KEYPRESSED or INKEY$ have run
// in a row while no key could come, with no output on standard output and no file statement
// between them. Ending closes the files and flushes the output as at the program's end, writes
// one line on standard error and exits with EndedInputStatus.

namespace orvan::platform {

// Enough for a program that reads once or a few times at the end and goes on; a loop of
// prompts stops after a few kilobytes of them.
inline constexpr int AnswersAfterEnd = 1000;
// More than the 65,536 passes of one counted loop, so a loop that counts down while it looks
// at the keyboard runs out; about a second of a loop that does nothing else.
inline constexpr int QuietKeyLinesAfterEnd = 1'000'000;
// The conventional status for missing input: no run-time error code (1 to 18, 100 to 106,
// 150 to 162, 200 to 216), none of orvan's own failures (1, 2), of a shell (124 to 127) or of
// a signal (128 and above).
inline constexpr int EndedInputStatus = 66;

// A read found the input at its end: counted, and the one past AnswersAfterEnd ends the
// program.
void answered_at_end();

// A line that names KEYPRESSED or INKEY$ runs: counted when no key is waiting and the display
// says no input can come any more.
void key_line_ran();

// Output on standard output or a file statement: the quiet key lines are counted afresh.
void made_progress();

// Forgets everything counted (a new program, a test).
void reset_ended_input();

} // namespace orvan::platform
