#include "prompt_session.h"

#include "entry_lines.h"
#include "program_runner.h"
#include "prompt_lines.h"
#include "runtime/base/entry_end.h"
#include "runtime/base/executing_place.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/atomic_file.h"
#include "runtime/platform/code_page_437.h"
#include "runtime/platform/console.h"
#include "runtime/platform/display.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/predefined_names.h"
#include "runtime/vars/variable_store.h"
#include "translator/source_messages.h"
#include "translator/text_files.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace orvan {
namespace {

constexpr const char* SessionName = "prompt"; // the source's name in messages
constexpr const char* FirstPrompt = "> ";
constexpr const char* MorePrompt = "... ";
constexpr int InterruptedCode = 128 + SIGINT; // the exit code of a program Ctrl-C ended

constexpr const char* CommandsHelp =
    ".load FILE   make the program of FILE the session's program (it does not run)\n"
    ".run         run the session's program from a new store\n"
    ".list        show the session's program with its line numbers\n"
    ".vars        show the variables, oldest first\n"
    ".save FILE   write the session's program to FILE\n"
    ".new         forget the program and every variable\n"
    ".help        show these commands\n"
    ".quit        leave (Ctrl-D too)\n";

// The prompt's own words, behind whatever the entries wrote to the display; texts in the
// program's characters, written as UTF-8.
void say(std::FILE* to, std::string_view text)
{
    platform::display().flush();
    std::string line;
    platform::append_as_utf8(line, text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), to);
    std::fflush(to);
}

// The names the runtime keeps for itself rather than the program: the predefined names, the
// keyboard's two, and the flags and index of the translated REPEAT loops.
bool runtime_name(std::string_view name)
{
    if (name == "INKEY$" || name == "KEYPRESSED" || name == "REPINDEX" || name.starts_with("QUIT["))
        return true;
    return std::any_of(PredefinedNames.begin(), PredefinedNames.end(),
                       [&](const PredefinedName& predefined) { return predefined.name == name; });
}

// The lines of a source's text: split at its line ends (LF, CR LF), without an empty last
// line after the final line end.
std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

class Interpreter final : public StatementHandler {
  public:
    bool execute(const ShortText& statement) override
    {
        ExecuteCommand(statement);
        return true;
    }
};

class Session {
  public:
    explicit Session(PromptLines& lines) : m_lines(lines) { name_program(SessionName); }

    void run()
    {
        if (m_lines.interactive())
            say(stdout, "Orvan Basic: lines run as typed; .help lists the commands, Ctrl-D leaves.");
        std::string line;
        for (;;) {
            switch (m_lines.read(m_entry.open() ? MorePrompt : FirstPrompt, line)) {
            case PromptRead::Ended:
                if (m_lines.interactive())
                    say(stdout, "");
                // An entry left open runs as far as it goes; its translation says what is missing.
                if (m_entry.open())
                    run_entry();
                return;
            case PromptRead::Interrupted:
                m_entry.clear();
                say(stdout, "");
                continue;
            case PromptRead::Line:
                break;
            }
            m_lines.remember(line);
            if (!m_entry.open() && line.find_first_not_of(' ') != std::string::npos &&
                line[line.find_first_not_of(' ')] == '.') {
                if (!command(line))
                    return;
                continue;
            }
            bool whole = false;
            if (!guarded([&] { whole = m_entry.add(line); })) {
                m_entry.clear();
                continue;
            }
            if (whole)
                run_entry();
        }
    }

  private:
    void name_program(std::string name)
    {
        m_name = std::move(name);
        SetProgramSourceName(m_name);
    }

    // Runs a part of an entry; a way out of the program ends it there, with its message.
    template <typename Part> bool guarded(Part part)
    {
        try {
            EntryScope scope;
            part();
        } catch (const EndedEntry& ended) {
            ResetStatementNesting();
            ResetExecutingPlace();
            // Ctrl-C's "^C" stands where the terminal echoed it; the message goes below.
            if (ended.code == InterruptedCode && m_lines.interactive())
                say(stderr, "");
            if (!ended.message.empty())
                say(stderr, ended.message);
            return false;
        }
        platform::display().flush();
        return true;
    }

    // The gathered entry, translated as the lines that follow the program's so that messages
    // name the lines as .list numbers them; it joins the program when it translates.
    void run_entry()
    {
        std::vector<std::string> lines = m_entry.lines();
        m_entry.clear();
        if (lines.empty())
            return;
        if (run_lines(lines, m_program.size() + 1))
            m_program.insert(m_program.end(), lines.begin(), lines.end());
    }

    // False when the lines do not translate.
    bool run_lines(const std::vector<std::string>& lines, std::size_t first_line)
    {
        std::string source(first_line - 1, '\n');
        for (const std::string& line : lines) {
            source += line;
            source += '\n';
        }
        LoadedProgram program;
        program.name = m_name;
        std::string error;
        bool translated = false;
        if (!guarded([&] { translated = LoadProgram(source, program, error); }))
            return false;
        if (!translated) {
            say(stderr, SourceMessage(m_name, "error", error));
            return false;
        }
        for (const std::string& warning : program.warnings)
            say(stderr, SourceMessage(m_name, "warning", warning));
        Interpreter interpreter;
        (void)guarded([&] { ExecuteSteps(program, interpreter, false); });
        return true;
    }

    // The store as a program finds it at its start.
    static void fresh_store()
    {
        InitRuntime();
        platform::Console.echo = true;
    }

    // False: leave the session.
    bool command(const std::string& line)
    {
        std::string_view text = line;
        text.remove_prefix(text.find_first_not_of(' '));
        while (text.ends_with(' '))
            text.remove_suffix(1);
        std::size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        std::string_view argument;
        if (blank != std::string_view::npos)
            argument = text.substr(text.find_first_not_of(' ', blank));
        const bool takes_file = word == ".load" || word == ".save";
        if (takes_file && argument.empty()) {
            say(stderr, std::string(word) + " needs a file name: " + std::string(word) + " FILE");
            return true;
        }
        if (!takes_file && !argument.empty()) {
            say(stderr, std::string(word) + " takes nothing after it");
            return true;
        }
        if (word == ".quit")
            return false;
        if (word == ".help")
            say(stdout, std::string_view(CommandsHelp).substr(0, std::string_view(CommandsHelp).size() - 1));
        else if (word == ".list")
            list();
        else if (word == ".vars")
            vars();
        else if (word == ".run")
            run_program();
        else if (word == ".new")
            forget();
        else if (word == ".load")
            load(std::string(argument));
        else if (word == ".save")
            save(std::string(argument));
        else
            say(stderr, "unknown command " + std::string(word) + " (.help lists the commands)");
        return true;
    }

    void list()
    {
        const int width = static_cast<int>(std::to_string(m_program.size()).size());
        for (std::size_t i = 0; i < m_program.size(); ++i) {
            char number[24];
            std::snprintf(number, sizeof number, "%*zu  ", width, i + 1);
            say(stdout, number + m_program[i]);
        }
    }

    void vars()
    {
        for (int slot = 0; slot <= LastVariable; ++slot) {
            std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
            if (runtime_name(name))
                continue;
            std::string_view value = VariableValue(slot).view();
            if (name.find('$') != std::string_view::npos)
                say(stdout, std::string(name) + " = \"" + std::string(value) + "\"");
            else
                say(stdout, std::string(name) + " = " + std::string(value.substr(value.starts_with(' '))));
        }
    }

    void run_program()
    {
        fresh_store();
        if (!m_program.empty())
            (void)run_lines(m_program, 1);
    }

    void forget()
    {
        m_program.clear();
        name_program(SessionName);
        fresh_store();
    }

    void load(const std::string& name)
    {
        std::string path = file_exists(name) ? name : find_file_name(name);
        std::string text;
        std::string error;
        if (ReadSource(path, text, error) != SourceStatus::Read) {
            say(stderr, "cannot load " + name + ": " + error);
            return;
        }
        // Only a source that translates becomes the program.
        LoadedProgram program;
        bool translated = false;
        if (!guarded([&] { translated = LoadProgram(text, program, error); }))
            return;
        if (!translated) {
            say(stderr, SourceMessage(SourceLabel(path), "error", error));
            return;
        }
        m_program = lines_of(text);
        name_program(SourceLabel(path));
        say(stdout, "Loaded " + std::to_string(m_program.size()) + " lines from " + m_name + ".");
    }

    void save(const std::string& path)
    {
        std::string text;
        for (const std::string& line : m_program) {
            platform::append_as_utf8(text, line);
            text += "\r\n";
        }
        std::string error;
        if (!platform::write_file_atomically(path, text, platform::FileKind::Data, error)) {
            say(stderr, "cannot save " + path + ": " + error);
            return;
        }
        say(stdout, "Saved " + std::to_string(m_program.size()) + " lines to " + path + ".");
    }

    PromptLines& m_lines;
    EntryLines m_entry;
    std::vector<std::string> m_program;
    std::string m_name;
};

} // namespace

const char* PromptCommandsHelp()
{
    return CommandsHelp;
}

int RunPromptSession(StartOptions start)
{
    if (start.display.kind == platform::DisplayKind::Automatic)
        start.display.kind = platform::DisplayKind::Stream;
    // The errors statements record are shown: at a prompt they are the answer to what was typed.
    start.show_errors = true;
    std::string note;
    std::unique_ptr<PromptLines> lines = OpenPromptLines(note);
    if (!note.empty())
        std::fprintf(stderr, "orvan repl: %s\n", note.c_str());
    StartProgram(start);
    {
        Session session(*lines);
        session.run();
    }
    lines.reset(); // the terminal as it was, before the display's own end
    return FinishProgram();
}

} // namespace orvan
