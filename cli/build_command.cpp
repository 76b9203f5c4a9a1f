/*
 * Turns a Basic source into an executable along one of two paths. BuildProgram loads the source
 * once, settles the output name, and then either writes a copy of the runner with the program in
 * it or hands over to compile_with_fpc. That path checks the program's size and the installed
 * files first, translates to Pascal in a temporary folder, runs the compiler there, appends the
 * source map and only then copies the result to its destination. Errors found here go through
 * fail, which prints them and gives exit code 1.
 */
#include "build_command.h"

#include "embedded_program.h"
#include "program_runner.h"
#include "runtime/platform/atomic_file.h"
#include "runtime/shell/source_map.h"
#include "source_loading.h"
#include "translator/installed_files.h"
#include "translator/pascal_translation.h"
#include "translator/text_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the environment as an argument; the compiler gets orvan's own.
extern char** environ;

namespace orvan {
namespace {

// The program named name in a folder of PATH; empty when there is none.
std::string find_on_path(const std::string& name)
{
    // An unset PATH falls back to the usual folders, while a PATH that is set but empty is one
    // empty entry, the current folder.
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    // The test is <= so that an empty last entry counts: with "/bin:" the second round starts at
    // 5, equal to the size, and tries ".".
    while (at <= folders.size()) {
        std::size_t colon = folders.find(':', at);
        if (colon == std::string::npos)
            colon = folders.size();
        std::string folder = folders.substr(at, colon - at);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = colon + 1;
    }
    return {};
}

// While started is false, failure holds the system's reason; once it is true, exit_code and output
// describe the run.
struct ChildOutput {
    bool started = false;
    int exit_code = -1;
    std::string output; // standard output and standard error together
    std::string failure;
};

// Runs a program with arguments (no shell: nothing in them is interpreted) and collects what
// it writes.
ChildOutput run_collecting(const std::vector<std::string>& argv)
{
    ChildOutput result;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        result.failure = std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so the compiler's messages stay in the order it wrote them.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    // A compiler that asks for input gets end of file instead of waiting at the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The list must end in a null pointer. The other pointers are borrowed from argv, which
    // outlives the call.
    args.push_back(nullptr);
    pid_t child = 0;
    // No search of PATH takes place here, so args[0] must be a path. The error comes back as the
    // return value, not in errno.
    int failed = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Must come before the reading: while this process holds a write end, read would never report
    // the end of the pipe.
    close(pipe_ends[1]);
    if (failed != 0) {
        close(pipe_ends[0]);
        result.failure = std::strerror(failed);
        return result;
    }
    result.started = true;
    char buffer[4096];
    // The pipe is emptied before waitpid: a child that writes more than the pipe holds would
    // block, and the wait with it.
    for (;;) {
        ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipe_ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is numbered as shells do it: signal 11 gives 139.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A private folder for the compiler's files, removed with everything in it.
class TemporaryFolder {
  public:
    // mkdtemp fills in the six X of the pattern in place. When it fails, m_path stays empty, which
    // the caller must test.
    TemporaryFolder()
    {
        std::error_code ignored;
        std::string base = std::filesystem::temp_directory_path(ignored).string();
        if (base.empty())
            base = "/tmp";
        std::string pattern = base + "/orvan-build-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        if (!m_path.empty()) {
            // A destructor has nobody to report to, so a failed removal is passed over.
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    // A copy would remove the same folder a second time, perhaps while the first object still uses
    // it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    [[nodiscard]] const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// Returns 1 so that a caller can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "orvan: %s\n", message.c_str());
    return 1;
}

// Appends the source map (runtime/shell/source_map.h): the compiled program then names its
// source's file and lines in its messages.
bool append_source_map(const std::string& executable, const LoadedProgram& program, std::string& error)
{
    std::vector<SourceMapEntry> entries;
    // Only statement steps use target as an index into the statements, so the kind is tested
    // before the text is fetched.
    for (const Step& step : program.steps)
        if (step.kind == StepKind::Statement && step.source_line > 0)
            entries.push_back(
                {step.source_line,
                 std::string(program.statements[static_cast<std::size_t>(step.target)].view())});
    std::string map = EncodeSourceMap(program.name, entries);
    // Append mode leaves the linked program's bytes as they are and puts the map after the last of
    // them.
    std::FILE* file = std::fopen(executable.c_str(), "ab");
    bool written = file && std::fwrite(map.data(), 1, map.size(), file) == map.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        error = "cannot write " + executable + ": " + std::strerror(errno);
    return written;
}

// Copies the finished executable into place: the compiler's folder may lie on another file
// system, and the copy appears whole or not at all.
bool move_into_place(const std::string& from, const std::string& to, std::string& error)
{
    std::FILE* compiled = std::fopen(from.c_str(), "rb");
    if (!compiled) {
        error = "cannot read the compiled program " + from + ": " + std::strerror(errno);
        return false;
    }
    platform::AtomicFile out;
    // A failed open skips the loop; its error text gets the prefix at the end, like the others.
    bool ok = out.open(to, platform::FileKind::Executable, error);
    std::array<char, 1 << 16> buffer;
    while (ok) {
        // A full buffer means there may be more: a file of 65,536 bytes takes a second read, which
        // gets 0 and ends the loop.
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), compiled);
        if (got > 0 && std::fwrite(buffer.data(), 1, got, out.stream()) != got) {
            error = std::strerror(errno);
            ok = false;
        } else if (got < buffer.size()) {
            // End of file and a read error both give a short count; ferror tells them apart.
            if (std::ferror(compiled)) {
                error = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(compiled);
    if (ok && out.commit(error))
        return true;
    error = "cannot write " + to + ": " + error;
    return false;
}

// Overrides nothing, so the translation runs with the default behaviour of its hooks.
class QuietHooks final : public TranslationHooks {};

int compile_with_fpc(const BuildRequest& request, const std::string& output, const std::string& source_text,
                     const LoadedProgram& program)
{
    // The limit itself still passes: 65,517 units are compiled, 65,518 are refused.
    if (program.pascal_units > MaxPascalUnits)
        return fail(request.source_path + " is too large for Free Pascal: its main block would need " +
                    std::to_string(program.pascal_units) + " of the compiler's " +
                    std::to_string(MaxPascalUnits) +
                    " value slots (about 65,500 statement lines). Build it with `orvan build --embed`, which "
                    "needs no compiler and takes programs of any size.");

    std::string fpc = find_on_path("fpc");
    if (fpc.empty())
        return fail(
            "Free Pascal (fpc) is not installed, so the program cannot be compiled; install it (Debian "
            "package fp-compiler), or build without a compiler with `orvan build --embed`.");
    std::string template_path = FindInstalledFile("ORVRT.PAS");
    if (template_path.empty())
        return fail("cannot find the template ORVRT.PAS installed with orvan");
    std::string library = FindInstalledFile("liborvanprogram.a");
    if (library.empty())
        return fail("cannot find the runtime archive liborvanprogram.a installed with orvan");
    std::string library_folder = std::filesystem::path(library).parent_path().string();
    std::string exports = FindInstalledFile("exported_symbols.list");
    if (exports.empty())
        return fail("cannot find the export list exported_symbols.list installed with orvan");

    // Lives until the function returns, so each exit below also removes the Pascal text and the
    // compiled program.
    TemporaryFolder folder;
    if (folder.path().empty())
        return fail(std::string("cannot create a folder for the compiler's files: ") + std::strerror(errno));
    std::string pascal = folder.path() + "/program.pas";
    std::string executable = folder.path() + "/program";

    // The source as it was read and checked, not the file again: it may have changed since.
    LineReader template_file;
    if (!template_file.open(template_path))
        return fail("cannot open the template " + template_path + ": " + std::strerror(errno));
    LineReader source;
    // fmemopen may refuse a size of 0, so for an empty source the reader is left without a stream.
    if (!source_text.empty()) {
        // The mode only reads, so the const_cast changes nothing. The stream uses source_text's
        // own bytes, which must stay put until the translation is over.
        std::FILE* memory = fmemopen(const_cast<char*>(source_text.data()), source_text.size(), "rb");
        if (!memory)
            return fail(std::string("cannot read the source again: ") + std::strerror(errno));
        source.adopt(memory);
    }
    std::FILE* out = std::fopen(pascal.c_str(), "wb");
    if (!out)
        return fail("cannot write " + pascal + ": " + std::strerror(errno));
    QuietHooks hooks;
    std::string error;
    bool written = TranslateToPascal(template_file, CountLines(template_path), source,
                                     CountLinesInText(source_text), out, "the Pascal text", hooks, error);
    // The file is closed even after a failed translation, but a close error counts only after a
    // successful one, so the first error is the one reported.
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = std::string("cannot write the Pascal text: ") + std::strerror(errno);
    }
    if (!written)
        return fail(error);

    // -O2: higher levels unroll loops and break on empty constant ranges. The runtime is linked
    // in; the window module takes the runtime's functions the list exports.
    ChildOutput compiled =
        run_collecting({fpc, "-Mtp", "-O2", "-Xs", "-FE" + folder.path(), "-Fl" + library_folder,
                        "-k--dynamic-list=" + exports, "-o" + executable, pascal});
    if (!compiled.started)
        return fail("cannot start Free Pascal (" + fpc + "): " + compiled.failure);
    // An exit code of 0 is not enough: the executable must exist too. The compiler's messages are
    // shown only on failure.
    if (compiled.exit_code != 0 || access(executable.c_str(), X_OK) != 0) {
        std::fwrite(compiled.output.data(), 1, compiled.output.size(), stderr);
        return fail("Free Pascal could not compile " + request.source_path + " (exit code " +
                    std::to_string(compiled.exit_code) +
                    "); its messages are above. `orvanc` writes the Pascal text they refer to.");
    }
    // The map goes onto the temporary file, so the program and its map reach the destination
    // together.
    if (!append_source_map(executable, program, error))
        return fail(error);
    if (!move_into_place(executable, output, error))
        return fail(error);
    std::printf("orvan: built %s\n", output.c_str());
    return 0;
}

} // namespace

// Only the last extension goes: games/chess.v2.bas gives games/chess.v2. A name without one comes
// back unchanged, which BuildProgram refuses because it names the source itself.
std::string ExecutableNameFor(const std::string& source_path)
{
    std::filesystem::path path(source_path);
    return path.replace_extension().string();
}

int BuildProgram(const BuildRequest& request)
{
    std::string source_text;
    LoadedProgram program;
    if (!LoadSourceReporting(request.source_path, source_text, program))
        return 1;
    std::string error;

    std::string output = request.output.empty() ? ExecutableNameFor(request.source_path) : request.output;
    // Checked before either path writes anything.
    if (same_file(output, request.source_path) || output == request.source_path)
        return fail("the executable " + output + " would replace the source; name it with -o");

    if (request.embed) {
        std::string runner = FindInstalledFile("orvan-runner");
        if (runner.empty())
            return fail("cannot find the runner orvan-runner installed with orvan");
        EmbeddedProgram embedded{request.source_path, source_text};
        if (!WriteEmbeddedExecutable(runner, output, embedded, error))
            return fail(error);
        std::printf("orvan: built %s (the runner with the program embedded)\n", output.c_str());
        return 0;
    }
    return compile_with_fpc(request, output, source_text, program);
}

} // namespace orvan
