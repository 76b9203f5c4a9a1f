// orvan: the user's command. `orvan run PROG.BAS` runs a source directly on the runtime;
// `orvan build PROG.BAS` makes a stand-alone executable of it; `orvan check` looks for traps;
// `orvan repl` (also `orvan` alone on a terminal) is a prompt that runs each line as it is typed;
// `orvan lsp` starts the language server for editors; `orvan web PROG.BAS` makes a page that
// runs it in a browser.

#include "build_command.h"
#include "checker/check_command.h"
#include "debug_adapter.h"
#include "debug_console.h"
#include "line_profile.h"
#include "lsp_command.h"
#include "program_runner.h"
#include "prompt_session.h"
#include "runtime/platform/display_selection.h"
#include "runtime/platform/typed_keys.h"
#include "source_loading.h"
#include "translator/text_files.h"
#include "web_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#ifndef ORVAN_VERSION
// Used when the build defines no version of its own. It has to be a string literal, because the
// version flags join it to "orvan " by placing the two literals side by side.
#define ORVAN_VERSION "1.0"
#endif

namespace {

using namespace orvan;

// The exit code of a wrong command line, on every command.
constexpr int UsageError = 2;

// A wrong command line: one line naming the problem, pointing to the help.
int usage_error(const std::string& command, const std::string& problem)
{
    // Goes to standard error, so that standard output carries nothing but what a command produces.
    // The code is returned rather than passed to exit, which lets main end with `return
    // usage_error(...)`.
    std::fprintf(stderr, "%s: %s (see --help)\n", command.c_str(), problem.c_str());
    return UsageError;
}

// The commands, in the order the help names them.
constexpr std::array<std::string_view, 7> CommandNames{"run",  "debug", "build", "check",
                                                       "repl", "lsp",   "web"};

// The commands' names one after the other, the last after last_separator.
std::string command_names(std::string_view separator, std::string_view last_separator)
{
    std::string names;
    for (std::size_t i = 0; i < CommandNames.size(); ++i) {
        // The separator goes in front of each name but the first, and the last name gets
        // last_separator: with ", " and " and " the result is "run, debug, build, check, repl, lsp
        // and web".
        if (i > 0)
            names += i + 1 == CommandNames.size() ? last_separator : separator;
        names += CommandNames[i];
    }
    return names;
}

std::string command_list()
{
    return "the commands are " + command_names(", ", " and ");
}

// A subcommand with the version flag every command has, kept in commands for the messages.
CLI::App* add_command(CLI::App& app, std::vector<CLI::App*>& commands, std::string_view name,
                      std::string description)
{
    // The parser owns the subcommand. The pointer returned, and the copy in commands, are borrowed
    // and hold only while app lives.
    CLI::App* command = app.add_subcommand(std::string(name), std::move(description));
    command->set_version_flag("--version", "orvan " ORVAN_VERSION);
    commands.push_back(command);
    return command;
}

// The exit codes each command's help and man page list.
constexpr const char* RunExitCodes =
    "Exit codes: the program's own: 0 at its end (also after END, STOP or a closed window); 1 when the "
    "source cannot be read or translated, or the screenshot or screen text cannot be written; 2 for a "
    "wrong command line; 66 when the program keeps asking for input after its input has ended; 200, 205 "
    "and 207 for run-time errors; 128 plus the signal's number when a signal ended it.";
constexpr const char* BuildExitCodes =
    "Exit codes: 0 when the executable is written; 1 when the source cannot "
    "be read or translated, Free Pascal fails or the executable cannot "
    "be written; 2 for a wrong command line.";
constexpr const char* ReplExitCodes =
    "Exit codes: 0 when the session ends (.quit, Ctrl-D, the end of its input); 1 when the final "
    "screenshot or screen text cannot be written; 2 for a wrong command line.";
// 130 is 128 plus 2, the number of SIGINT, by the same rule that the exit codes of run give for a
// program ended by a signal.
constexpr const char* DebugExitCodes = "Exit codes: those of run (130 after Ctrl-C at the prompt); 0 after "
                                       "quit; 1 when the source cannot be read or translated (with --dap: "
                                       "when no program could be launched); 2 for a wrong command line.";
constexpr const char* WebExitCodes =
    "Exit codes: 0 when the page is written; 1 when the source cannot be read or translated, a file "
    "cannot be read, the page cannot be written or orvan was built without the web runtime; 2 for a "
    "wrong command line.";
// Here 1 means that warnings were found, so a source that cannot be read gives 2, where run, build
// and web give 1. A script can thus tell a source with warnings from one that was not checked.
constexpr const char* CheckExitCodes =
    "Exit codes: 0 when no warning is found, 1 after a warning, 2 for a wrong "
    "command line, a source that cannot be read or is too big, or warnings "
    "that cannot be written.";
constexpr const char* LspHelp =
    "The editor starts it and speaks the Language Server Protocol with it on standard input and output: "
    "diagnostics (the warnings of orvan check, and as errors what the translation drops or refuses) on "
    "opening and on every change, hover on statements, functions, predefined names and variables, "
    "completion, go to definition (a GOTO's label, a variable's first assignment), document symbols "
    "(labels and loops) and formatting (upper case outside quotes, loop bodies indented; what the "
    "program does stays the same). Editor set-ups are installed in share/orvan/editors.\n"
    "Exit codes: 0 after the editor's shutdown and exit, 1 when the editor ends without a shutdown or "
    "sends a message that cannot be read, 2 for a wrong command line.";

// The source as named, else as DOS would find it, else with ".BAS" added; "-" is standard
// input.
std::string find_source(const std::string& name)
{
    // The exact name is tried first, so a file that exists as typed is never passed over for
    // another spelling of it. "-" has to leave here unchanged, because main and the loading of the
    // source compare it with StandardInputName.
    if (name == StandardInputName || file_exists(name))
        return name;
    std::string found = find_file_name(name);
    if (file_exists(found))
        return found;
    // Only the part after the last slash decides whether an extension is missing: "games.v2/HELLO"
    // has no point in "HELLO" and is tried with .BAS, while "HELLO.TXT" is not. Without a slash
    // the whole name is taken.
    std::string base =
        name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    if (base.find('.') == std::string::npos) {
        found = find_file_name(name + ".BAS");
        if (file_exists(found))
            return found;
    }
    // With nothing found the name goes back as typed, so that the message about the failed reading
    // shows the user's own words.
    return name;
}

// The parser keeps references to file, given and format and writes them only when main calls
// parse, so they must be variables that outlive this call. The separate given is needed because an
// empty file cannot tell a bare --profile from none at all.
void add_profile_options(CLI::App& run, std::string& file, bool& given, std::string& format)
{
    // As a flag it takes a value only when joined by "=". In `orvan run --profile PROG.BAS` the
    // name therefore stays the source and is not taken for the profile's file.
    run.add_flag("--profile", file,
                 "Count how often each source line runs and the time spent in it; at the end the 20 "
                 "slowest lines go to standard error and, with =FILE, the whole profile to FILE")
        ->each([&given](const std::string&) { given = true; })
        ->option_text("[=FILE]");
    // The match is exact in case, unlike that of --display. main compares the word with "folded"
    // as it stands, so an accepted "FOLDED" would silently give a table.
    run.add_option("--profile-format", format,
                   "The form of the profile's FILE: table (the default) or folded (stacks of the loops "
                   "around each line with its time in nanoseconds, for flame-graph tools)")
        ->check(CLI::IsMember({"table", "folded"}));
}

// What --profile asked for, made only when the option was given. An empty file means that the
// table on standard error is all that is wanted.
struct ProfileRequest {
    std::string file;
    ProfileFormat format;
};

// Loads the source and runs it, watched by the line profile when one is asked for.
int run_source(const std::string& path, RunOptions& options, const std::optional<ProfileRequest>& profile)
{
    // The program lives here for the length of the run, since LineProfile and the interpreter both
    // refer to it instead of holding a copy.
    std::string source;
    LoadedProgram program;
    if (!LoadSourceReporting(path, source, program))
        return 1;
    // The observer has to be in place before RunProgram: ExecuteSteps chooses between the plain
    // and the observed step loop once, at the start, by whether the pointer is null. The program
    // has to be loaded first, as the profile is made for its lines.
    if (profile)
        options.observer = &StartLineProfile(program, profile->file, profile->format);
    return RunProgram(program, options);
}

} // namespace

// The command line is handled in four stages: the first word is checked by hand, the parser is
// built for the command it names, the words are parsed into the local variables below, and the
// command parsed is carried out with them. Checks that need more than one option, such as standard
// input without -o, come after the parsing. Each path returns the exit code of the process.
int main(int argc, char** argv)
{
    CLI::App app{"Orvan Basic: runs BASIC programs of the DOS era on Linux, or builds them into executables.",
                 "orvan"};
    app.set_version_flag("--version", "orvan " ORVAN_VERSION);
    // Exactly one command must be parsed. The end of main relies on this: once the other commands
    // have been ruled out, what is left is build.
    app.require_subcommand(1);
    app.footer("Commands: " + command_names(", ", ", ") +
               "; `orvan COMMAND --help` describes each. Without a command on a terminal, orvan is orvan "
               "repl.\nExit codes: those of the command; 2 for a wrong command line.");

    // A command that is not one: said before the parser would call it an unexpected argument.
    // Alone on a terminal it is the prompt; elsewhere (a script, a pipe) a command is needed.
    if (argc < 2 && isatty(STDIN_FILENO))
        return RunPromptSession(StartOptions{});
    // Both tests of argc come before argv[1] is read, which would otherwise be a null pointer when
    // orvan is started without arguments.
    if (argc < 2)
        return usage_error("orvan", "no command given; " + command_list());
    std::string_view first = argv[1];
    // A source given without a command, as in `orvan HELLO.BAS`, ends here with the list of
    // commands. A new command has to be added to CommandNames too, or it is refused before its
    // parser is built.
    if (!first.starts_with('-') && std::ranges::find(CommandNames, first) == CommandNames.end())
        return usage_error("orvan", "unknown command '" + std::string(first) + "'; " + command_list());
    // Options belong after the command: `orvan --trace run HELLO.BAS` is refused here, and only
    // the help and version options may stand first.
    if (first.starts_with('-') && first != "--help" && first != "-h" && first != "--version")
        return usage_error("orvan", "unknown option '" + std::string(first) + "'; " + command_list());

    // Only the command given is built (building the parser of every command is a good part of a
    // program's start-up); --help and --version on their own see all of them.
    const bool every_command = first.starts_with('-');
    // For `orvan run HELLO.BAS` this is true for "run" alone, and the pointers of the other
    // commands stay null. That is why the code after the parsing tests each pointer before it asks
    // parsed().
    auto wanted = [&](std::string_view command) { return every_command || first == command; };
    std::vector<CLI::App*> commands;
    bool names_profile = false;
    // Starts behind the command's name. The prefix covers --profile, --profile=FILE and
    // --profile-format alike. A word that matches by chance, such as a value of another option,
    // only causes two options to be made that are then not used.
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        names_profile = names_profile || word.starts_with("--profile") || word == "--help" || word == "-h";
    }

    // The variables the options write to stand outside the blocks that make the options, because
    // the parser fills them in app.parse, after those blocks have closed. Those that no option
    // touches keep the values given here.
    std::string run_source_name;
    std::string display = "";
    std::string keys;
    int keys_delay_ms = 0;
    bool trace = false;
    std::string profile_file;
    bool profile = false;
    std::string profile_format = "table";
    RunOptions run_options;
    std::string encoding;
    CLI::App* run = nullptr;
    if (wanted("run")) {
        run = add_command(app, commands, "run", "Run a BASIC source directly on the runtime.");
        run->add_option("PROG.BAS", run_source_name,
                        "The BASIC source (found regardless of case, .BAS may be left out); - reads it from "
                        "standard input")
            ->required();
        const auto display_names = platform::display_kind_names();
        // The check accepts or refuses the word without rewriting it, so "WINDOW" passes and
        // reaches parse_display_kind in capitals. An empty display afterwards means that the
        // option was not given.
        run->add_option(
               "--display", display,
               "Where the program's screen is shown: " + platform::display_kind_name_list(" or ") +
                   " (plain text on standard output). By default ORVAN_DISPLAY, else a window when a "
                   "display is available, else the terminal when standard output is one, else the stream.")
            ->check(CLI::IsMember(std::vector<std::string>(display_names.begin(), display_names.end()),
                                  CLI::ignore_case));
        // The text is stored as typed, escapes and all. It is decoded after the parsing, where a
        // bad escape can be reported as a wrong command line of run.
        run->add_option(
            "--keys", keys,
            "Keys typed as a person would: each when the program next waits for input (INPUT, INKEY$, "
            "a loop polling KEYPRESSED); \\r is Enter, \\e Escape, \\t Tab, \\xHH any code, \\0 starts an "
            "extended key; other characters are UTF-8 (é is the key 130). In stream mode they come before "
            "standard input");
        // From no wait at all to one minute between two keys; a negative number is refused by the
        // parser.
        run->add_option("--keys-delay", keys_delay_ms, "Wait MS milliseconds between the keys of --keys")
            ->option_text("MS")
            ->check(CLI::Range(0, 60'000));
        run->add_flag("--trace", trace,
                      "Write each executed source line, with its number, to standard error (with --errors)");
        // The profile's two options would cost every run's start-up in the parser (a twentieth
        // of a one-line program's instructions): they are made when the command line names
        // them or asks for the help.
        if (names_profile)
            add_profile_options(*run, profile_file, profile, profile_format);
        run->add_flag(
            "--errors", run_options.start.show_errors,
            "Write each error a statement records (a file not open, a number out of range, a missing "
            "word) as FILE:LINE: error: MESSAGE to standard error as it happens (also ORVAN_ERRORS=1; "
            "on the terminal display they follow the program's end)");
        run->add_flag("--no-plans", run_options.start.no_plans,
                      "Run every line on the text path alone, without statement plans (also ORVAN_PLANS=0)");
        run->add_option(
               "--encoding", encoding,
               "How the stream display writes and reads the characters above 127: utf-8 (the default) or "
               "cp437 (the bytes themselves). By default ORVAN_ENCODING, else utf-8.")
            ->check(CLI::IsMember({"utf-8", "utf8", "cp437"}, CLI::ignore_case));
        run->add_option("--screenshot", run_options.start.screenshot,
                        "Write a PNG of the final screen to FILE")
            ->option_text("FILE");
        run->add_option("--screen-text", run_options.start.screen_text, "Write the final text screen to FILE")
            ->option_text("FILE");
        run->footer("In a window every key goes to the program, except Alt+Enter (full screen on and off), "
                    "Ctrl+Shift+C (the screen's text to the clipboard), and Ctrl-C and Ctrl-Break, which end "
                    "the program as in the terminal (exit 130). When the program was started from a terminal "
                    "and ends by itself, the window stays on its final screen until a key "
                    "(ORVAN_WINDOW_HOLD=0: it closes at once).\n" +
                    std::string(RunExitCodes));
    }

    std::string debug_source_name;
    std::string debug_display;
    bool dap = false;
    CLI::App* debug = nullptr;
    if (wanted("debug")) {
        debug = add_command(app, commands, "debug",
                            "Run a BASIC source under the debugger: breakpoints, steps, the "
                            "variables, watched values.");
        // Not required in the parser, because with --dap the source may be named later. The
        // console does need one, and main checks that itself after the parsing.
        debug->add_option("PROG.BAS", debug_source_name,
                          "The BASIC source (found like that of run); with --dap it may come from the launch "
                          "request instead");
        const auto display_names = platform::display_kind_names();
        debug
            ->add_option("--display", debug_display,
                         "Where the program's screen is shown, as for run: " +
                             platform::display_kind_name_list(" or ") +
                             ". With --dap the stream's output goes to the editor as output events.")
            ->check(CLI::IsMember(std::vector<std::string>(display_names.begin(), display_names.end()),
                                  CLI::ignore_case));
        debug->add_flag("--dap", dap,
                        "Serve the Debug Adapter Protocol on standard input and output, for editors");
        debug->footer("The debugger talks on the controlling terminal, or on standard error and input when "
                      "there is none (then the program's input follows the commands on standard input); "
                      "`help` at its prompt lists the commands. While it waits, a terminal display gives the "
                      "screen back. Ctrl-C stops the running program where it is and the prompt comes back; "
                      "Ctrl-C at the prompt ends the program.\n" +
                      std::string(DebugExitCodes));
    }

    BuildRequest build_request;
    std::string build_source_name;
    CLI::App* build = nullptr;
    if (wanted("build")) {
        build = add_command(
            app, commands, "build",
            "Make a stand-alone executable of a BASIC source, beside it: compiled with Free Pascal, or with "
            "--embed the runner carrying the program (no compiler needed, any size of program).");
        build->footer(BuildExitCodes);
        // Kept apart from build_request until the file is looked up, so that main can still
        // compare the name typed with "-" before it sets source_path.
        build
            ->add_option("PROG.BAS", build_source_name,
                         "The BASIC source; - reads it from standard input (then -o is needed)")
            ->required();
        build
            ->add_option("-o", build_request.output,
                         "The executable's name (default: the source without .BAS)")
            ->option_text("NAME");
        build->add_flag("--embed", build_request.embed, "Make the executable without Free Pascal");
    }

    std::vector<std::string> check_sources;
    CLI::App* check = nullptr;
    if (wanted("check")) {
        check = add_command(
            app, commands, "check",
            "Warn about the places where a BASIC source does something other than what it seems to say, "
            "as FILE:LINE:COLUMN: warning: TEXT (FILE:LINE: for a whole line).");
        // A list, so several sources can be checked in one call. It may be empty as far as the
        // parser is concerned; main then answers with its own message and the same exit code 2.
        check->add_option("PROG.BAS", check_sources,
                          "The BASIC sources (found like those of run); - reads one from standard input");
        check->footer(std::string(CheckExitCodes) + "\nThe warnings:\n" +
                      std::string(check::CheckWarningsHelp()));
    }

    StartOptions repl_start;
    std::string repl_display;
    CLI::App* repl = nullptr;
    if (wanted("repl")) {
        repl = add_command(app, commands, "repl",
                           "A prompt where each line typed runs at once, its variables kept from "
                           "line to line (also orvan alone on a terminal).");
        repl->add_option(
                "--display", repl_display,
                "Where the entries' screen is shown: stream (the default: under the prompt) or window "
                "(a window beside it)")
            ->check(CLI::IsMember({"stream", "window"}, CLI::ignore_case));
        repl->add_flag("--no-plans", repl_start.no_plans,
                       "Run every line on the text path alone, without statement plans");
        // The first piece is made a std::string so that each + after it joins text; two string
        // literals or character pointers cannot be added.
        repl->footer(
            std::string("Lines that open a FOR or REPEAT loop are gathered until the loop closes, lines "
                        "with a label until an empty line; then they run as a program would. Commands "
                        "begin with a point:\n") +
            PromptCommandsHelp() +
            "A run-time error, END, STOP or Ctrl-C ends the entry that runs, not the session. On a "
            "terminal lines are edited and recalled (Up, Down, Ctrl-R) and kept in "
            "$XDG_STATE_HOME/orvan/history (else ~/.local/state/orvan/history); from a pipe or a "
            "file the lines are read as they come, without a prompt.\n" +
            ReplExitCodes);
    }
    CLI::App* lsp = nullptr;
    if (wanted("lsp")) {
        lsp = add_command(app, commands, "lsp",
                          "Run the language server for editors on standard input and output.");
        lsp->footer(LspHelp);
    }
    WebRequest web_request;
    CLI::App* web = nullptr;
    if (wanted("web")) {
        web = add_command(
            app, commands, "web",
            "Make one HTML page that runs a BASIC source in any browser: the program's screen on a "
            "canvas, its keys, sound and files, nothing to install or download.");
        web->add_option("PROG.BAS", web_request.source_path,
                        "The BASIC source (found like those of run); - reads it from standard input (then -o "
                        "is needed)")
            ->required();
        web->add_option("-o", web_request.output, "The page's name (default: the source with .html)")
            ->option_text("PAGE.html");
        web->add_option("--file", web_request.files,
                        "A file the program finds in its folder under the file's own name (any number of "
                        "them); the page offers each file the program writes or changes for download")
            ->option_text("FILE");
        web->footer(
            std::string("In the page SHELL starts nothing: there is no command interpreter, and the "
                        "program goes on. The page shows the exit code when the program has ended.\n") +
            WebExitCodes);
    }

    // The requests for help and version are exceptions derived from ParseError, so their handlers
    // must stand before its handler. Behind it, `orvan run --help` would be reported as a wrong
    // command line and end with 2 instead of showing the help.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForAllHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        // A command that was reached before the error is added to the name, so a missing source
        // reads "orvan run: PROG.BAS is required (see --help)", while an error outside any command
        // begins with "orvan:" alone.
        std::string command = "orvan";
        for (const CLI::App* sub : commands)
            if (sub->parsed())
                command += " " + sub->get_name();
        std::string problem = error.what();
        // Only the first line of the parser's text is kept, since usage_error puts its pointer to
        // the help on the same line. Without a line break find gives npos and the whole text
        // stays.
        problem = problem.substr(0, problem.find('\n'));
        // "The following ..." reads on as "the following ...", but a name stays as it is
        // ("PROG.BAS is required").
        if (!problem.empty() && !(problem.size() > 1 && std::isupper(static_cast<unsigned char>(problem[1]))))
            problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[0])));
        return usage_error(command, problem);
    }

    if (check && check->parsed()) {
        if (check_sources.empty())
            return usage_error("orvan check", "no source given");
        // Each name is replaced in place by the file found for it, so the checker receives names
        // it can open; "-" passes through unchanged.
        for (std::string& source : check_sources)
            source = find_source(source);
        return check::RunCheck(check_sources, stdout, stderr);
    }

    if (debug && debug->parsed()) {
        RunOptions debug_options;
        if (!debug_display.empty())
            (void)platform::parse_display_kind(debug_display, debug_options.start.display.kind);
        // Comes before the test for a missing source, which is no mistake here. An empty name is
        // passed on as it is: find_source would add the extension and look for a file called
        // ".BAS".
        if (dap)
            return RunDebugAdapter(debug_source_name.empty() ? std::string() : find_source(debug_source_name),
                                   debug_options);
        if (debug_source_name.empty())
            return usage_error("orvan debug", "no source given");
        std::string source;
        LoadedProgram program;
        if (!LoadSourceReporting(find_source(debug_source_name), source, program))
            return 1;
        return RunDebugConsole(program, debug_options);
    }
    if (repl && repl->parsed()) {
        // Without --display the kind in repl_start is left alone, and the session starts with the
        // default of StartOptions.
        if (!repl_display.empty())
            (void)platform::parse_display_kind(repl_display, repl_start.display.kind);
        return RunPromptSession(repl_start);
    }
    if (lsp && lsp->parsed())
        return StartLanguageServer();
    if (web && web->parsed()) {
        // The page's default name is made from the source's name, and standard input has none to
        // give. Tested before any work is done, so `orvan web -` ends with 2 and writes nothing.
        if (web_request.source_path == StandardInputName && web_request.output.empty())
            return usage_error("orvan web", "a program read from standard input needs -o PAGE.html");
        web_request.source_path = find_source(web_request.source_path);
        return MakeWebPage(web_request);
    }

    if (run && run->parsed()) {
        std::string path = find_source(run_source_name);
        // Set only when the option was given, so that otherwise the choice described in the help,
        // ORVAN_DISPLAY and then what is available, stays open. The word has passed the parser's
        // check, so the result of the call is not looked at.
        if (!display.empty())
            (void)platform::parse_display_kind(display, run_options.start.display.kind);
        if (!encoding.empty())
            (void)platform::parse_stream_encoding(encoding, run_options.start.encoding);
        // The decoded keys go straight into the start options. A text that cannot be decoded ends
        // the command before the source is loaded, with the decoder's reason behind "--keys:".
        if (std::string error; !platform::decode_key_text(keys, run_options.start.keys, error))
            return usage_error("orvan run", "--keys: " + error);
        run_options.start.keys_delay_ms = keys_delay_ms;
        run_options.trace = trace;
        // A trace brings the error messages with it, so each stands among the traced lines near
        // the one that caused it. The "or" keeps --errors in force when there is no trace.
        run_options.start.show_errors = run_options.start.show_errors || trace;
        // A bare --profile sets the text "true": no file then.
        for (int i = 2; i < argc; ++i)
            if (std::string_view(argv[i]) == "--profile")
                profile_file.clear();
        // Standard error only ever gets the table, so folded stacks need a file to go to. The test
        // has to follow the loop above: before it, a bare --profile would still hold "true" and
        // pass for a file name. It also catches --profile-format=folded given without --profile.
        if (profile_format == "folded" && profile_file.empty())
            return usage_error("orvan run", "--profile-format=folded needs --profile=FILE");
        // Stays empty without --profile, and run_source then sets no observer.
        // --profile-format=table on its own is accepted and starts no profile.
        std::optional<ProfileRequest> profile_request;
        if (profile)
            profile_request = ProfileRequest{profile_file, profile_format == "folded" ? ProfileFormat::Folded
                                                                                      : ProfileFormat::Table};
        return run_source(path, run_options, profile_request);
    }
    // Only build gets this far, as each other command has returned above. As with web, a program
    // from standard input gives no name from which to make that of the executable.
    if (build_source_name == StandardInputName && build_request.output.empty())
        return usage_error("orvan build", "a program read from standard input needs -o NAME");
    build_request.source_path = find_source(build_source_name);
    return BuildProgram(build_request);
}
