/*
 * Turns BASIC source files into printed warnings and an exit code. RunCheck takes the sources one
 * at a time: it reads the text together with the characters that were read as "?", passes both to
 * CheckReadSource, converts the resulting texts to UTF-8 and writes them through FormatWarning.
 * CheckReadSource runs CheckSource over the text and merges the warnings about characters with
 * those about the program, by line. Texts stay in code page 437 until RunCheck prints them, so
 * another caller of CheckReadSource has to convert them itself.
 */
#include "check_command.h"

#include "runtime/platform/code_page_437.h"
#include "source_text_checks.h"
#include "translator/text_files.h"
#include "trap_checker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvan::check {
namespace {

// A raw string, so its line breaks and column alignment reach the reader exactly as typed here.
// The limits it quotes, such as 178 labels, 52 nested FOR and 23 nested REPEAT loops, are written
// out again in the messages of the rule checks. Nothing ties the two together, so a changed limit
// or wording has to be changed in both places.
constexpr std::string_view WarningsHelp =
    R"(Every stored name is substituted into expressions wherever its letters occur,
also inside longer names, function names and quoted texts, in the order in which
the names were created (the predefined colour names and screen names first):
  X is replaced inside CREDIT       LET CREDIT = 5 : RED (4) turns CREDIT into C4IT
  X is replaced inside MID$         LET I = 2 breaks every later MID$ and PI
  X is replaced inside the quoted text "..."
                                    PRINT "RED ALERT" prints 4 ALERT
  the variable E is replaced inside every stored number
                                    LET E = 1 breaks 1.0000000000E+00 and every
                                    number stored after it
  A name replaced in many places is reported at the first place of each kind
  (inside a name read later, inside a word, inside a quoted text); the text
  (and N more) after it counts the others.
The translator's keyword rules match anywhere in a line:
  this line becomes a label / a jump / a counted loop, closes a counted loop,
  opens or closes a repeat loop: it contains KEYWORD inside ...
                                    PRINT "BEFORE" contains FOR and opens a loop;
                                    PRINT "NEXT" closes one
  everything before GOTO is dropped IF X = 1 THEN GOTO TOP jumps always
Jumps find the first earlier label whose name contains the target:
  GOTO X jumps to Y, the first earlier label whose name contains X
                                    LABEL LOOP2 ... LABEL LOOP ... GOTO LOOP
  GOTO X: the label X is defined later
                                    GOTO DONE before LABEL DONE is dropped
  GOTO X: no label contains X       GOTO NOWHERE is dropped
FOR bounds and steps are computed when the program is translated:
  the FOR limit N is not a constant FOR I = 1 TO N counts to 0 whatever N holds
  the FOR limit 40000 does not fit the 16-bit loop counter
  the loop counter passes 32767 and wraps
                                    FOR I = 1 TO 32767 STEP 2 never ends
  STEP 0                            FOR I = 1 TO 5 STEP 0 never ends
  STEP -1                           FOR I = 5 TO 1 STEP -1: the direction comes
                                    from the bounds, write STEP 1
  the FOR limit ... cannot be computed when the program is translated:
  division by zero (run-time error 200); orvanc writes no program
                                    FOR I = 1 TO 1/0
  the loop variable TOTAL contains TO
  this NEXT closes the loop of line A but counts with the step and direction
  of the FOR on line B              nested loops must share step and direction
  NEXT without an open FOR, END REPEAT without an open REPEAT (its END ends
  the program), a FOR or REPEAT never closed, more than 52 nested FOR or 23
  nested REPEAT loops, more than 178 labels
Statements:
  X = ... without LET is skipped    TELLER = 5 does nothing
  FOO is no statement and is skipped: the PRINT after it runs
                                    REM PRINT THE TOTAL prints THETOTAL
  PRINT takes the rest of the line: the PRINT after ":" never runs
                                    PRINT 1 : PRINT 2 prints the value of the
                                    text 1:PRINT2
                                    (likewise LET, INPUT, IF parts, BEEP, SHELL,
                                    OPEN, CLOSE, RUN)
  PRINT prints at most five items   PRINT 1;2;3;4;5;6 drops the 6
  the first PRINT item is empty     PRINT ;5 prints an empty line
  only one string function is evaluated
                                    LEFT$(MID$(A$,2,3),1) evaluates MID$ only
  only MID$(...) is evaluated: the text before it is dropped
                                    PRINT "NAME: " MID$(N$,1,3)
  there is no + for texts           LET C$ = A$ + B$ keeps the +
  INPUT needs a comma between the prompt and the variable
                                    INPUT "AGE"; A stores into "AGE";A
  IF without THEN, a condition without comparison, IF compares once
                                    IF A = 1 AND B = 2 THEN ... tests A = 1 only
                                    in part, B is never compared
  LET X = RANDOM always stores 1    write RANDOM(6)
  GOSUB / RETURN do nothing
  OPEN, CLOSE, READ, WRITE and DIM take numbers as written: names in them
  are not replaced
  READ stores under the name A[I] as written
Lines that do nothing without a word (each warning names its column):
  the line begins with a tab        <tab>PRINT 1 does nothing: a tab is no blank
  (or another control character)
  the source begins with a byte-order mark
                                    the file was saved with one; its first line
                                    may not be read as written
  PRNT is no statement and is skipped: did you mean PRINT?
                                    PRNT "typo" does nothing
  SCORR is read but never assigned anywhere: no value replaces it; did you
  mean SCORE?                       LET SCORE = 5 : PRINT SCORR prints 0
  this quote is never closed        PRINT "hello: the text runs to the line's end
  the "," inside the quoted text "..." gets a blank on each side
                                    PRINT "Hello, world" prints Hello ,  world
                                    (likewise ";" and ":")
  INK takes one word: +FLASHING after 14 is skipped
                                    INK 14 + FLASHING sets 14; write 14+FLASHING
  CIRCLE takes 3 arguments: ,4 after them is skipped
                                    CIRCLE 1, 2, 3, 4
Limits:
  the line is N characters long: only the first 255 are read
  the name ... is longer than 22 characters
  the store is full: it holds 151 names (46 of them the runtime's own)
Characters:
  the character U+XXXX is not in code page 437: it is read as "?"
                                    a UTF-8 source with PRINT "5 €" prints 5 ?
  the character U+XXXX stands for a line end in code page 437: it is read as
  "?"                               ♪ and ◙ are the characters 13 and 10
  (and N more on this line) counts the others of the line.
A source of more than 157777 lines is refused, as the translator refuses it.
)";

// A warning for each line of a UTF-8 source with characters read as "?".
std::vector<Warning> character_warnings(const std::vector<MissingCharacter>& missing)
{
    // Keeps the order of the missing characters, which has to be by line for the merge in
    // CheckReadSource to work.
    std::vector<Warning> warnings;
    for (const MissingCharacter& character : missing) {
        char code[16];
        // At least four hexadecimal digits, so the euro sign gives U+20AC. The longest result,
        // eight digits after "U+", takes 11 bytes with its terminator and fits the buffer.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character.code_point));
        // One that code page 437 has was read as "?" only for standing for a line end.
        bool line_end = platform::unicode_to_cp437(character.code_point) >= 0;
        std::string text =
            std::string("the character ") + code +
            (line_end ? " stands for a line end in code page 437" : " is not in code page 437") +
            ": it is read as \"?\"";
        // The entry stands for its whole line: with more at 2, the text names one character and
        // ends in "(and 2 more on this line)".
        if (character.more > 0)
            text += " (and " + std::to_string(character.more) + " more on this line)";
        warnings.push_back({character.line, std::move(text), character.column});
    }
    return warnings;
}

// Whether the file as saved begins with a byte-order mark: its own first bytes, since a reader
// of sources may drop the mark.
bool saved_with_byte_order_mark(const std::string& name)
{
    // Standard input has already been consumed by the time this is asked, and there is no file of
    // that name to open again.
    if (name == StandardInputName)
        return false;
    // Binary mode, so that the bytes are compared as stored, without any translation of line ends.
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    // The array has no terminating zero, hence the explicit length of the view below. A file
    // shorter than three bytes fails the count first and is reported as having no mark.
    char start[3] = {};
    bool mark = std::fread(start, 1, sizeof start, file) == sizeof start &&
                std::string_view(start, sizeof start) == ByteOrderMark;
    std::fclose(file);
    return mark;
}

} // namespace

CheckResult CheckReadSource(const std::string& source, const std::vector<MissingCharacter>& missing,
                            bool mark_dropped, LineObserver* observer)
{
    // Checks the text first, since a source that is refused for its length must come back without
    // any warnings about its characters or its mark.
    SourceReader reader(source);
    CheckResult checked = CheckSource(reader, observer);
    // The caller tells this case by too_long and takes line_count for its message, so the result
    // is handed back as it is.
    if (checked.too_long)
        return checked;
    // The mark is warned about once: from the text when the reader kept it, else here.
    if (mark_dropped)
        checked.warnings.insert(checked.warnings.begin(), ByteOrderMarkWarning());
    std::vector<Warning> warnings = character_warnings(missing);
    // The boundary between the two lists is kept as a count, because the insert below may move the
    // vector's storage and would leave an iterator dangling.
    std::size_t characters = warnings.size();
    warnings.insert(warnings.end(), checked.warnings.begin(), checked.warnings.end());
    std::inplace_merge(warnings.begin(), warnings.begin() + static_cast<std::ptrdiff_t>(characters),
                       warnings.end(), [](const Warning& a, const Warning& b) { return a.line < b.line; });
    checked.warnings = std::move(warnings);
    return checked;
}

std::string FormatWarning(const std::string& path, const Warning& warning)
{
    std::string place = path + ":" + std::to_string(warning.line) + ":";
    if (warning.column > 0)
        place += std::to_string(warning.column) + ":";
    return place + " warning: " + warning.text + "\n";
}

std::string_view CheckWarningsHelp()
{
    // The view refers to a constant with static lifetime, so a caller may keep it.
    return WarningsHelp;
}

int RunCheck(const std::vector<std::string>& sources, std::FILE* out, std::FILE* err)
{
    // The result only climbs, from clean to warned to failed, and an empty list of sources ends as
    // clean if the flush at the end succeeds.
    int result = CheckClean;
    for (const std::string& name : sources) {
        std::string path = SourceLabel(name);
        std::string source;
        std::string error;
        std::vector<MissingCharacter> missing;
        // A source that cannot be read does not stop the run: the failure is noted and the next
        // source is still checked.
        if (SourceStatus status = ReadNamedSource(name, source, error, &missing);
            status != SourceStatus::Read) {
            // For a source that is too big the error text stands by itself; "cannot read" is put
            // in front of the other failures.
            if (status == SourceStatus::TooBig)
                std::fprintf(err, "orvan check: %s: %s\n", path.c_str(), error.c_str());
            else
                std::fprintf(err, "orvan check: cannot read %s: %s\n", path.c_str(), error.c_str());
            result = CheckFailed;
            continue;
        }
        // The file is opened a second time only when the text read does not begin with the mark.
        // If the text still has it, CheckSource sees the mark itself, and passing true here would
        // warn about it twice.
        CheckResult checked = CheckReadSource(
            source, missing, !source.starts_with(ByteOrderMark) && saved_with_byte_order_mark(name));
        // Reported on err like a read failure, with the exit code of one, as no line of this
        // source has been judged.
        if (checked.too_long) {
            std::fprintf(err, "orvan check: %s: %s\n", path.c_str(),
                         TooManyLinesMessage(checked.line_count).c_str());
            result = CheckFailed;
            continue;
        }
        for (Warning& warning : checked.warnings) {
            // The quoted source text is code page 437; the terminal reads UTF-8.
            std::string text;
            // The converted text is built in a fresh string because the function appends. The swap
            // happens before FormatWarning, so the path, which is not code page 437 text, is left
            // out of the conversion.
            platform::append_as_utf8(text, warning.text);
            warning.text = std::move(text);
            std::fputs(FormatWarning(path, warning).c_str(), out);
            // Tested against CheckClean so that a warning in a later source cannot lower an
            // earlier CheckFailed to CheckWarned.
            if (result == CheckClean)
                result = CheckWarned;
        }
    }
    // Warnings that could not be written are a failure, not a clean source.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        // Output may sit in the stream's buffer until the flush, so a full disk can first show up
        // here; ferror also catches a write that failed earlier in the loop. This return overrides
        // whatever the sources gave.
        std::fprintf(err, "orvan check: cannot write the warnings: %s\n", std::strerror(errno));
        return CheckFailed;
    }
    return result;
}

} // namespace orvan::check
