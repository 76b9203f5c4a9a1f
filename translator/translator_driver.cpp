/*
 * Takes one translation from the command line to a finished .PAS file. RunTranslator deals with
 * the options, reads the source into memory, finds the template and refuses a source that is too
 * big or an output that would replace an input. It then gives TranslateToPascal two line readers
 * and an output that becomes visible only when committed. During the translation DriverHooks
 * passes progress to DriverConsole, writes warnings and errors to standard error and counts the
 * faulted bounds, which decide at the end whether the output is kept.
 */
#include "translator_driver.h"

#include "installed_files.h"
#include "pascal_translation.h"
#include "runtime/base/text_rules.h"
#include "runtime/platform/atomic_file.h"
#include "runtime/platform/dos_services.h"
#include "source_messages.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace orvan {
namespace {

// The console of the translator. On a terminal it shows colours and rewrites the progress
// line in place, at most about 30 times a second; elsewhere (a pipe, a log) it writes plain
// text and only the last state of each progress line.
class DriverConsole {
  public:
    DriverConsole()
    {
        // Setting ORVAN_DISPLAY to "stream", in any case, forces the plain output even on a
        // terminal.
        const char* requested = std::getenv("ORVAN_DISPLAY");
        bool stream = requested && strcasecmp(requested, "stream") == 0;
        m_terminal = !stream && isatty(STDOUT_FILENO);
    }
    // Covers the returns that do not call finish themselves, so the terminal does not keep the
    // last colour set here.
    ~DriverConsole() { finish(); }
    DriverConsole(const DriverConsole&) = delete;
    DriverConsole& operator=(const DriverConsole&) = delete;

    void clear_screen()
    {
        if (m_terminal)
            write("\x1b[0m\x1b[2J\x1b[H");
    }
    void set_colour(int colour)
    {
        if (!m_terminal)
            return;
        // The PC's colour numbers in the terminal's order: red and blue swap places.
        static constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        // Bit 8 picks the bright range from 90, the low three bits the colour: 4 becomes 30 + 1 =
        // 31, red, and 10 becomes 90 + 2 = 92, bright green.
        int code = (colour & 8 ? 90 : 30) + Ansi[colour & 7];
        char text[16];
        std::snprintf(text, sizeof text, "\x1b[%dm", code);
        write(text);
    }
    void write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
    void line_end() { write("\n"); }

    void progress(const std::string& text, bool last)
    {
        if (m_terminal) {
            auto now = std::chrono::steady_clock::now();
            // Drops an update that comes within 33 ms of the one before. The last is never
            // dropped, so the final count stays on the screen.
            if (!last && m_shown_once && now - m_last_shown < std::chrono::milliseconds(33))
                return;
            m_last_shown = now;
            m_shown_once = true;
            // Goes back to the start of the line without clearing it. That is enough because the
            // progress texts pad their number to a fixed width, so the new text covers the old
            // one. The flush below is needed since no line end follows.
            write("\r");
            write(text);
            std::fflush(stdout);
        } else if (last) {
            write(text);
        }
    }
    // Lets the first update of the next progress line show at once, however soon it follows the
    // last one.
    void progress_done() { m_shown_once = false; }

    void finish()
    {
        // May be called more than once: the colour reset is written the first time only, while the
        // flush is repeated.
        if (m_terminal && !m_finished)
            write("\x1b[0m");
        m_finished = true;
        std::fflush(stdout);
    }

  private:
    bool m_terminal = false;
    bool m_finished = false;
    bool m_shown_once = false;
    std::chrono::steady_clock::time_point m_last_shown{};
};

// Links the translation to the console and to standard error. It keeps references to the console
// and the source name, so both must outlive it; RunTranslator declares them before the hooks.
class DriverHooks final : public TranslationHooks {
  public:
    DriverHooks(DriverConsole& console, const std::string& source_name)
        : m_console(console), m_source_name(source_name)
    {
    }
    void header_progress(std::int32_t line, std::int32_t total) override
    {
        if (wanted(line, total))
            m_console.progress(HeaderProgressText(line), line == total);
    }
    void header_done() override
    {
        m_console.line_end();
        m_console.progress_done();
    }
    void source_progress(std::int32_t line, std::int32_t total) override
    {
        if (wanted(line, total))
            m_console.progress(SourceProgressText(line), line == total);
    }
    void label_refused(std::int32_t line, const ShortText& name) override
    {
        // Standard output is flushed first so that the progress text written so far comes out
        // ahead of the message.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n",
                     SourceMessage(m_source_name, "warning", refused_label_message(line, name)).c_str());
    }
    // Every faulted bound is reported; the translation goes on to find the others, and no
    // output is left.
    void bound_faulted(std::int32_t line, std::string_view bound, const ShortText& text,
                       RuntimeErrorCode code) override
    {
        std::fflush(stdout);
        std::fprintf(stderr, "%s:%d: error: %s\n", m_source_name.c_str(), static_cast<int>(line),
                     faulted_bound_message(bound, text, code).c_str());
        // The count is read after the translation, where anything above 0 makes the driver abandon
        // the output. A refused label is only a warning and is not counted.
        ++m_faulted_bounds;
    }
    [[nodiscard]] int faulted_bounds() const { return m_faulted_bounds; }

  private:
    // The clock is read every 256 lines only; the first and the last line always show.
    static bool wanted(std::int32_t line, std::int32_t total)
    {
        return line == 1 || line == total || line % 256 == 0;
    }
    DriverConsole& m_console;
    const std::string& m_source_name;
    int m_faulted_bounds = 0;
};

std::string right_aligned(std::int32_t value, int width)
{
    // A 32-bit number has at most 11 characters with its sign, so the width of 11 that the
    // progress texts ask for is never exceeded.
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(value));
    return text;
}

std::string base_name(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Finishes the console first, so that the message on standard error comes after the flushed output
// and in the terminal's normal colour. It returns the exit code 1, so a caller can return its
// result directly.
int fail(DriverConsole& console, const std::string& message)
{
    console.finish();
    std::fprintf(stderr, "orvanc: %s\n", message.c_str());
    return 1;
}

void write_banner(DriverConsole& console)
{
    console.line_end();
    console.set_colour(15);
    console.write("O");
    console.set_colour(7);
    console.write("rvan ");
    console.set_colour(10);
    console.write("B");
    console.set_colour(15);
    console.write("asic - ");
    console.set_colour(7);
    console.write("compiler for bas to ORVRT.PAS, before linking with TPC.EXE .");
    console.line_end();
    console.line_end();
}

// What --help adds below the usage line. A source cannot be named --help or -h.
void write_help(DriverConsole& console)
{
    console.set_colour(7);
    static constexpr const char* Lines[] = {
        "",
        "Translates NAME.BAS (the name is upper-cased; .BAS is added when it has no extension)",
        "into the Pascal program NAME.PAS in the current directory: the template ORVRT.PAS,",
        "taken from the current directory or else from beside this program, followed by the",
        "translated lines. Compile NAME.PAS with Free Pascal (fpc -Mtp) against the runtime,",
        "or let \"orvan build\" do all of it. At most 157777 source lines and 178 labels.",
        "Options: --help (this text), --version (the version).",
        "Exit code 0 on success and for the usage line; 1 when the source is too big, the",
        "output would replace the source or the template, a file cannot be read or written,",
        "or a FOR bound cannot be computed (each such line is named on standard error);",
        "2 for a wrong command line (an unknown option, or - for standard input: the source",
        "must be a file, whose name gives the output's).",
    };
    for (const char* line : Lines) {
        console.write(line);
        console.line_end();
    }
}

#ifndef ORVAN_VERSION
// A build may define its own version. It must be a string literal, because it is joined to the
// text around it when compiled.
#define ORVAN_VERSION "1.0"
#endif

// The options besides a source name. True when argument is one, with the exit code in code:
// --version prints the version, anything else but --help is a wrong command line.
bool handle_option(std::string_view argument, int& code)
{
    // Help counts as no option here: RunTranslator prints it later, below the banner and the usage
    // line.
    if (argument == "--help" || argument == "-h" || (!argument.starts_with('-')))
        return false;
    if (argument == "--version") {
        std::printf("orvanc " ORVAN_VERSION "\n");
        // The text may still be buffered, so only the flush shows whether it could be written, for
        // example to a full disk.
        code = std::fflush(stdout) == 0 ? 0 : 1;
        return true;
    }
    std::string problem = argument == "-"
                              ? std::string("a source from standard input has no name for its .PAS; "
                                            "name the source file")
                              : "unknown option '" + std::string(argument) + "'";
    std::fprintf(stderr, "orvanc: %s (see --help)\n", problem.c_str());
    code = 2;
    return true;
}

} // namespace

std::string UsageProgramName(std::string_view current_directory, std::string_view program_path)
{
    ShortText directory = UpperOutsideQuotes(ShortText(current_directory));
    ShortText name = UpperOutsideQuotes(ShortText(program_path));
    // In the directory /home/a, the program /home/a/orvanc becomes /ORVANC here and ORVANC after
    // the next step.
    if (!directory.empty() && name.contains(directory.view()))
        name.erase(0, directory.length());
    if (name.at(1) == '/' || name.at(1) == '\\')
        name.erase(0, 1);
    return std::string(name.view());
}

std::string SourceNameFor(std::string_view argument)
{
    ShortText name = UpperOutsideQuotes(ShortText(argument));
    // So demo becomes DEMO.BAS, while demo.txt becomes DEMO.TXT.
    if (!name.contains('.'))
        name.append(".BAS");
    return std::string(name.view());
}

std::string OutputNameFor(std::string_view source_name)
{
    // The first point counts, not the last: DEMO.V2.BAS gives DEMO.PAS. Without a point, find
    // returns npos and the whole name is kept.
    std::size_t point = source_name.find('.');
    return std::string(source_name.substr(0, point)) + ".PAS";
}

std::string HeaderProgressText(std::int32_t line)
{
    return "Writing header: " + right_aligned(line, 11);
}

std::string SourceProgressText(std::int32_t line)
{
    return "Pre - compiling... :  " + right_aligned(line, 11) + " .. ... .. [" +
           static_cast<char>(37 + line % 16) + "]";
}

int RunTranslator(int argc, char** argv)
{
    // Done before the console exists, so neither the cleared screen nor the banner gets into the
    // output of --version.
    if (int code = 0; argc >= 2 && handle_option(argv[1], code))
        return code;
    DriverConsole console;
    console.clear_screen();
    write_banner(console);

    bool help = argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc < 2 || help) {
        console.set_colour(14);
        console.write("Usage: " + UsageProgramName(platform::current_directory(), platform::program_path()) +
                      " <Source_FileName>[.BAS]");
        console.line_end();
        if (help)
            write_help(console);
        return 0;
    }

    // This upper-cased name is the one used in messages and for the output's name; the file
    // actually read is the one find_file_name matches to it, which may be spelled in another case.
    std::string source_name = SourceNameFor(argv[1]);
    console.line_end();

    // The source is read once, within the limits, and translated from memory: its characters
    // are decoded as a whole (DecodeSource) before its lines are taken.
    std::string source_path = find_file_name(source_name);
    std::string source_text;
    std::string source_error;
    SourceStatus source_status = ReadSource(source_path, source_text, source_error);
    if (source_status == SourceStatus::Unreadable)
        return fail(console, "cannot open the source file " + source_name + ": " + source_error);
    // A source too big is refused as one of too many lines.
    std::int32_t source_lines =
        source_status == SourceStatus::TooBig ? MaxSourceLines + 1 : CountLinesInText(source_text);

    // The template of the current directory, else the one installed with the translator.
    std::string template_path = find_file_name("ORVRT.PAS");
    // find_file_name returns a name even when no such file exists, hence the test. If no installed
    // template is found either, the path stays as it is and CountLines below reports the failure.
    if (!file_exists(template_path)) {
        std::string installed = FindInstalledFile("ORVRT.PAS");
        if (!installed.empty())
            template_path = installed;
    }
    std::int32_t template_lines = CountLines(template_path);
    if (template_lines < 0)
        return fail(console, "cannot open the template ORVRT.PAS (looked in the current directory and in the "
                             "translator's installation): " +
                                 std::string(std::strerror(errno)));

    // Tested only after the template, so an unreadable template is reported first. This message
    // goes to standard output through the console, not through fail.
    if (source_lines > MaxSourceLines) {
        console.set_colour(4);
        console.line_end();
        console.write("Error: source code " + source_name + " too big.");
        console.line_end();
        console.finish();
        return 1;
    }

    std::string output_name = OutputNameFor(source_name);
    std::string output_path = find_file_name(output_name);
    // The source demo.pas gives the output DEMO.PAS, the very file being read. same_file needs
    // both files to exist; the comparison of names also refuses two paths that differ only in
    // case.
    if (same_file(output_path, source_path) || strcasecmp(output_path.c_str(), source_path.c_str()) == 0)
        return fail(console, "the output " + output_name +
                                 " would replace the source file itself; "
                                 "give the source another extension (for example .BAS)");
    // The name ORVRT.PAS is refused even when the installed template is in use: such an output in
    // the current directory would be taken for the template by the next run there.
    if (same_file(output_path, template_path) || strcasecmp(base_name(output_path).c_str(), "ORVRT.PAS") == 0)
        return fail(console, "the output " + output_name +
                                 " would replace the template ORVRT.PAS; "
                                 "give the source another name");

    LineReader template_file;
    if (!template_file.open(template_path))
        return fail(console, "cannot open the template " + template_path + ": " + std::strerror(errno));
    // An empty source needs no file: a reader without one reads empty lines.
    LineReader source;
    if (!source_text.empty()) {
        // The stream reads source_text in place. The text must therefore stay unchanged and
        // outlive the reader, which it does by being declared earlier.
        std::FILE* memory = fmemopen(source_text.data(), source_text.size(), "rb");
        if (!memory)
            return fail(console, "cannot read the source file " + source_name + ": " + std::strerror(errno));
        source.adopt(memory);
    }

    // The program appears complete or not at all: a failure, or a run-time error in a FOR
    // bound, leaves neither a partial file nor an emptied old one.
    platform::AtomicFile out;
    std::string error;
    // Opened only after every refusal above, so a refused command line does not touch the output.
    if (!out.open(output_path, platform::FileKind::Data, error))
        return fail(console, "cannot create the output " + output_name + ": " + error);

    DriverHooks hooks(console, source_name);
    bool written = TranslateToPascal(template_file, template_lines, source, source_lines, out.stream(),
                                     "the output " + output_name, hooks, error);
    // The translation itself succeeded, but a bound was replaced by 0. Each fault has already been
    // reported through the hooks, so no further message is written.
    if (written && hooks.faulted_bounds() > 0) {
        out.abandon();
        console.line_end();
        console.finish();
        return 1;
    }
    // A failed commit joins the failure path below, which abandons the file and prints the error.
    if (written && !out.commit(error)) {
        error = "cannot write the output " + output_name + ": " + error;
        written = false;
    }
    if (!written) {
        out.abandon();
        console.line_end();
        return fail(console, error);
    }
    // The last progress text has no line end of its own.
    console.line_end();
    console.set_colour(8);
    console.write("All done!");
    console.line_end();
    console.finish();
    return 0;
}

} // namespace orvan
