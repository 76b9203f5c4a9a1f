/*
 * Gives a debugged program a text prompt, typed at and shown on one channel. RunDebugConsole hands
 * a DebugSession to RunProgram as its observer; at each stop the session calls the console's
 * stopped, which prints the reason and reads commands until one of them yields a Resume for the
 * session to act on. The interrupt and exit handlers are plain functions, so they reach these
 * objects through file-level pointers, which must be set before the handlers are installed. The
 * interrupt handler is taken out while the prompt waits and put back before the program goes on.
 */
#include "debug_console.h"

#include "debug_session.h"
#include "debug_view.h"
#include "runtime/base/program_exit.h"
#include "runtime/platform/display.h"
#include "runtime/platform/ending_signals.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace orvan {
namespace {

constexpr const char* HelpText =
    "Commands (each may be shortened to its first letter where shown):\n"
    "  break LINE [if CONDITION]   (b) stop before the line, when the condition holds\n"
    "  break LABEL [if CONDITION]  stop before the first statement after the label\n"
    "  break                       list the breakpoints\n"
    "  delete [ID]                 delete one breakpoint, or all of them\n"
    "  step                        (s) run to the next line that starts\n"
    "  next                        (n) the same, but a loop this line opens or stands\n"
    "                              in runs as one step\n"
    "  continue                    (c) run to the next breakpoint or watched change\n"
    "  print EXPRESSION            (p) its value, evaluated as PRINT would\n"
    "  vars [PREFIX]               the variables (whose names begin so), in the order\n"
    "                              of creation\n"
    "  watch NAME                  stop when the variable's value changes\n"
    "  where                       the line, the loops around it, the open files\n"
    "  help                        this text\n"
    "  quit                        (q) end the program (its files are closed)\n"
    "Ctrl-C while the program runs stops it where it is; at this prompt it ends the program.\n";

// Where the debugger talks: the controlling terminal, else standard error and input.
class Channel {
  public:
    Channel()
    {
        // If this fails, m_terminal stays null, and that alone makes write use standard error and
        // read_line use standard input. O_CLOEXEC keeps the descriptor out of programs started by
        // exec.
        int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0)
            m_terminal = fdopen(fd, "r+");
        // One stream serves both directions in turn, so no buffer may hold text back between a
        // prompt and its answer. When fdopen fails, the descriptor still belongs to this
        // constructor and is closed by hand; otherwise fclose closes it.
        if (m_terminal)
            std::setvbuf(m_terminal, nullptr, _IONBF, 0);
        else if (fd >= 0)
            close(fd);
    }
    ~Channel()
    {
        if (m_terminal)
            std::fclose(m_terminal);
    }
    // A copy would close the same stream a second time.
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    [[nodiscard]] bool on_terminal() const { return m_terminal != nullptr; }

    // Adds no line end, since the prompt has to stay on the line where the answer is typed; say
    // adds one for whole lines.
    void write(std::string_view text)
    {
        std::FILE* out = m_terminal ? m_terminal : stderr;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fflush(out);
    }

    // One command line; false at the end of the input.
    bool read_line(std::string& line)
    {
        line.clear();
        if (m_terminal) {
            write("(debug) ");
            for (;;) {
                int c = std::fgetc(m_terminal);
                // errno may still hold EINTR from an earlier call, so the end-of-file flag is
                // checked too: a real end of input must not be taken for an interrupted read and
                // tried again.
                if (c == EOF && errno == EINTR && !std::feof(m_terminal)) {
                    // Ctrl-C while the prompt waits ends the program.
                    platform::take_up_ending_signal();
                    // The interrupted read left the stream's error flag set, so it is cleared
                    // before reading again. Characters already collected in line are kept.
                    std::clearerr(m_terminal);
                    continue;
                }
                if (c == EOF)
                    return !line.empty();
                if (c == '\n')
                    return true;
                line += static_cast<char>(c);
            }
        }
        platform::Display& shown = platform::display();
        if (shown.reads_standard_input()) {
            // The program reads standard input too: one reader keeps both in order.
            ShortText text;
            if (!shown.read_input_line(text))
                return false;
            line = std::string(text.view());
            return true;
        }
        // Reads the descriptor one byte at a time, so nothing after the newline is drawn into a
        // buffer and lost to another reader of standard input. The loop ends on 0 (end of input)
        // and on errors other than EINTR alike.
        char c;
        ssize_t n;
        while ((n = read(STDIN_FILENO, &c, 1)) == 1 || (n < 0 && errno == EINTR)) {
            if (n < 0)
                platform::take_up_ending_signal();
            else if (c == '\n')
                return true;
            else
                line += c;
        }
        // A last line without a newline still counts: for input ending in "step" this returns
        // true, and the next call, finding nothing more, returns false.
        return !line.empty();
    }

  private:
    std::FILE* m_terminal = nullptr;
};

// Keeps the length, so an offset found in the result is valid in the original text too;
// add_breakpoint relies on that. The cast is needed because tolower is undefined for negative char
// values.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text and must not outlive it; prompt's views point into
// its line, which the next read_line overwrites.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Ctrl-C while the program runs: a stop where it is.
bool stop_on_interrupt(bool asked);

// Turns stops into printed lines and typed commands into a Resume. It keeps no breakpoints or
// watches of its own; those live in the session.
class Console final : public DebugFrontEnd {
  public:
    explicit Console(Channel& channel) : m_channel(channel) {}

    Resume stopped(DebugSession& session, const StopEvent& event) override
    {
        platform::Display& shown = platform::display();
        // What the program has already printed goes out first, so it stands before the debugger's
        // lines.
        shown.flush();
        // The terminal display and the prompt would share one screen: the display steps aside.
        bool step_aside = m_channel.on_terminal() && shown.kind() == platform::DisplayKind::Terminal;
        if (step_aside)
            shown.suspend();
        for (const StopEvent::ConditionFailure& failure : event.condition_failures)
            say(ConditionFailureText(failure));
        // Printed whatever the reason is, because a pause or breakpoint stop can carry watch
        // changes as well.
        for (const WatchChange& change : event.changes)
            say(change.name + ": " + change.before + " -> " + change.after);
        std::string place =
            "line " + std::to_string(event.line) + ": " + std::string(session.line_text(event.line));
        if (event.reason == StopReason::Breakpoint)
            place = "breakpoint " + std::to_string(event.breakpoints.front()) + ", " + place;
        else if (event.reason == StopReason::Pause)
            place = "interrupted, " + place;
        say(place);
        // Ctrl-C while the prompt waits ends the program instead of stopping it again.
        platform::set_interrupt_handler(nullptr);
        Resume resume = prompt(session);
        // Put back after every answer, Detach included; from then on stop_in_place returns false
        // and the request no longer opens the prompt.
        platform::set_interrupt_handler(stop_on_interrupt);
        if (step_aside)
            shown.resume();
        return resume;
    }

    // Set by the quit command and read by say_ended, which then leaves out its closing message.
    bool quitting = false;

  private:
    void say(const std::string& line) { m_channel.write(line + "\n"); }

    // Loops until a command decides how the program goes on. Commands that only inspect or change
    // the session print their answer and ask again.
    Resume prompt(DebugSession& session)
    {
        std::string line;
        for (;;) {
            if (!m_channel.read_line(line)) {
                say("end of the debugger's input: the program runs on");
                return Resume::Detach;
            }
            std::string_view text = trim(line);
            if (text.empty())
                continue;
            // For "B 40 if X > 3" the command is "b" and the rest "40 if X > 3". The rest keeps
            // its case, since a condition may hold quoted text. Without a blank, find_first_of
            // gives npos, which substr accepts as a length but not as a start, hence the test
            // below.
            std::size_t space = text.find_first_of(" \t");
            std::string command = lower(text.substr(0, space));
            std::string_view rest =
                space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
            if (command == "step" || command == "s")
                return Resume::Step;
            if (command == "next" || command == "n")
                return Resume::Next;
            if (command == "continue" || command == "c")
                return Resume::Continue;
            if (command == "quit" || command == "q") {
                quitting = true;
                return Resume::Quit;
            }
            if (command == "break" || command == "b")
                add_breakpoint(session, rest);
            else if (command == "delete")
                delete_breakpoints(session, rest);
            else if (command == "print" || command == "p")
                print(rest);
            else if (command == "vars")
                vars(rest);
            else if (command == "watch")
                watch(session, rest);
            else if (command == "where")
                where(session);
            else if (command == "help" || command == "h")
                m_channel.write(HelpText);
            else
                say("unknown command '" + std::string(text.substr(0, space)) + "'; help lists the commands");
        }
    }

    void add_breakpoint(DebugSession& session, std::string_view rest)
    {
        if (rest.empty()) {
            if (session.breakpoints().empty())
                say("no breakpoints");
            for (const Breakpoint& breakpoint : session.breakpoints())
                say(described(breakpoint));
            return;
        }
        // The place, then optionally the word IF and the condition.
        std::string_view place = rest;
        std::string_view condition;
        std::string lowered = lower(rest);
        // Finds the first IF that stands as a word. In "DIFF if X" the match at 1 follows a letter
        // and is skipped; the one at 5 splits the text into "DIFF" and "X". A later IF stays part
        // of the condition, and an IF at the very start is left in the place.
        for (std::size_t at = lowered.find("if"); at != std::string::npos; at = lowered.find("if", at + 1)) {
            bool word =
                at > 0 && std::isspace(static_cast<unsigned char>(lowered[at - 1])) &&
                (at + 2 == lowered.size() || std::isspace(static_cast<unsigned char>(lowered[at + 2])));
            if (!word)
                continue;
            place = trim(rest.substr(0, at));
            condition = trim(rest.substr(at + 2));
            // The search also accepts an IF that ends the text, so "40 if" is reported here
            // instead of being looked up as a label.
            if (condition.empty()) {
                say("break: a condition is missing after 'if'");
                return;
            }
            break;
        }
        Breakpoint added;
        std::string error;
        std::int32_t line = 0;
        // Only a place that is a number from end to end is a line. "40" goes to add_breakpoint;
        // "LOOP", "40X" or a number too large for 32 bits is looked up as a label.
        auto [end, failure] = std::from_chars(place.data(), place.data() + place.size(), line);
        bool ok = failure == std::errc{} && end == place.data() + place.size()
                      ? session.add_breakpoint(line, condition, added, error)
                      : session.add_label_breakpoint(place, condition, added, error);
        say(ok ? described(added) : "break: " + error);
    }

    static std::string described(const Breakpoint& breakpoint)
    {
        std::string text =
            "breakpoint " + std::to_string(breakpoint.id) + " at line " + std::to_string(breakpoint.line);
        if (!breakpoint.label.empty())
            text += " (label " + breakpoint.label + ")";
        if (!breakpoint.condition.empty())
            text += " if " + breakpoint.condition;
        return text;
    }

    // Touches breakpoints only. Watches draw their ids from the same counter, so a watch's number
    // is answered with "no breakpoint".
    void delete_breakpoints(DebugSession& session, std::string_view rest)
    {
        if (rest.empty()) {
            session.delete_breakpoints();
            say("all breakpoints deleted");
            return;
        }
        int id = 0;
        // The whole text has to be the number: "3x" is refused and does not delete breakpoint 3.
        auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
        if (failure != std::errc{} || end != rest.data() + rest.size())
            say("delete: '" + std::string(rest) + "' is no breakpoint number");
        else if (session.delete_breakpoint(id))
            say("breakpoint " + std::to_string(id) + " deleted");
        else
            say("delete: no breakpoint " + std::to_string(id));
    }

    void print(std::string_view expression)
    {
        if (expression.empty()) {
            say("print: an expression is missing");
            return;
        }
        // When ok is false, value carries the error message instead of a result.
        Evaluation result = EvaluateAsProgram(expression);
        say(result.ok ? result.value : "print: " + result.value);
    }

    // Every variable, or those whose names begin with the prefix.
    void vars(std::string_view prefix)
    {
        // The prefix goes through StoreName as a watched name does, so it is compared in the form
        // the store uses.
        std::string start = StoreName(prefix);
        for (const StoreEntry& entry : StoreEntries())
            if (entry.name.starts_with(start))
                say(entry.name + " (" + (entry.is_string ? "string" : "number") + ") = " + entry.value);
    }

    void watch(DebugSession& session, std::string_view name)
    {
        if (name.empty()) {
            say("watch: a variable's name is missing");
            return;
        }
        // Answers with the name the session returns, which is the one it compares from now on and
        // may differ from what was typed.
        std::string watched = session.add_watch(name).name;
        say("watching " + watched + " (now " + ShownStoreValue(watched) + ")");
    }

    void where(DebugSession& session)
    {
        std::int32_t line = session.current_line();
        say("line " + std::to_string(line) + ": " + std::string(session.line_text(line)));
        for (const DebugSession::LoopState& loop : session.loops_here()) {
            if (loop.counted)
                say("  in the FOR loop of line " + std::to_string(loop.head_line) + ", counter " +
                    std::to_string(loop.counter));
            else
                say("  in the REPEAT loop of line " + std::to_string(loop.head_line));
        }
        std::vector<OpenSlot> files = OpenFileSlots();
        if (files.empty())
            say("  no file open");
        // Gives, for example, "file #1 open for reading: DATA.TXT"; the path is left out when it
        // is empty.
        for (const OpenSlot& file : files)
            say("  file #" + std::to_string(file.slot) + " open for " +
                (file.writing ? "writing" : "reading") + (file.path.empty() ? "" : ": " + file.path));
    }

    Channel& m_channel;
};

// Set by RunDebugConsole before it installs the handlers below, which use these pointers without a
// null test.
Channel* ending_channel = nullptr;
Console* ending_console = nullptr;
DebugSession* interrupted_session = nullptr;

bool stop_on_interrupt(bool /*asked*/)
{
    return interrupted_session->stop_in_place();
}

// Runs as an exit handler, so it speaks however the program came to its end, except after quit.
// The exit code is mentioned only when it is not 0.
void say_ended()
{
    if (ending_console->quitting)
        return;
    int code = RequestedExitCode();
    ending_channel->write(code != 0 ? "the program ended with exit code " + std::to_string(code) + "\n"
                                    : std::string("the program ended\n"));
}

} // namespace

int RunDebugConsole(const LoadedProgram& program, RunOptions& options)
{
    // Static, so that both outlive this call: say_ended reaches them from an exit handler, which
    // need not run while this function is active. The channel comes first because the console
    // holds a reference to it.
    static Channel channel;
    static Console console(channel);
    ending_channel = &channel;
    ending_console = &console;
    // The last argument asks for a stop on entry, which opens the prompt before the program gets
    // going, so breakpoints can be set in time.
    DebugSession session(program, console, true);
    interrupted_session = &session;
    platform::set_interrupt_handler(stop_on_interrupt);
    options.observer = &session;
    // Before the display's own handlers, so the last word comes after the screen is given back.
    AddExitHandler(say_ended);
    return RunProgram(program, options);
}

} // namespace orvan
