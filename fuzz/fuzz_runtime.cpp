#include "fuzz_runtime.h"

#include "runtime/base/executing_place.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/clock.h"
#include "runtime/platform/console.h"
#include "runtime/platform/display.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/runtime_setup.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orvan::fuzz {
namespace {

// Output goes nowhere, or to the sink a target gave; the input has ended (keys read as 0,
// lines as the end of input).
class DiscardingDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
    [[nodiscard]] bool reads_standard_input() const override { return true; }
    void text_output(std::string_view bytes) override
    {
        if (sink)
            sink->append(bytes);
    }
    void line_end() override
    {
        if (sink)
            sink->push_back('\n');
    }

    std::string* sink = nullptr;
};

constinit DiscardingDisplay* discarding = nullptr;
// The scratch folder's change time when it was last emptied.
constinit timespec scratch_emptied{};
constinit std::int64_t fake_now = 0;

std::int64_t fake_now_ms()
{
    return ++fake_now;
}

void fake_sleep_ms(int ms)
{
    fake_now += ms > 0 ? ms : 0;
}

platform::TimeOfDay fake_time_of_day()
{
    return platform::TimeOfDay{};
}

// Empties the scratch folder (the working folder) when an input created or removed an entry in
// it, so that every input starts with the same files (none) and the folder stays small.
void empty_scratch()
{
    struct stat folder {};
    if (stat(".", &folder) != 0)
        return;
    if (folder.st_mtim.tv_sec == scratch_emptied.tv_sec && folder.st_mtim.tv_nsec == scratch_emptied.tv_nsec)
        return;
    if (DIR* entries = opendir(".")) {
        while (dirent* entry = readdir(entries)) {
            std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                unlink(entry->d_name);
        }
        closedir(entries);
    }
    if (stat(".", &folder) == 0)
        scratch_emptied = folder.st_mtim;
}

// At the end of the process its scratch folder (this name in its parent) goes.
constinit std::array<char, 32> scratch_name{};

void remove_scratch()
{
    scratch_emptied = timespec{};
    empty_scratch();
    if (chdir("..") == 0)
        rmdir(scratch_name.data());
}

void start_once()
{
    // The scratch folder: a folder of this process (libFuzzer's -fork runs several) in
    // ORVAN_FUZZ_SCRATCH, else in orvan-fuzz-scratch in the temporary folder. The fuzz build
    // only opens files by plain names, so every file stays in it.
    std::string scratch;
    if (const char* chosen = std::getenv("ORVAN_FUZZ_SCRATCH"); chosen && *chosen) {
        scratch = chosen;
    } else {
        const char* temporary = std::getenv("TMPDIR");
        scratch = std::string(temporary && *temporary ? temporary : "/tmp") + "/orvan-fuzz-scratch";
    }
    mkdir(scratch.c_str(), 0700);
    const std::string name = std::to_string(getpid());
    std::memcpy(scratch_name.data(), name.c_str(), name.size() + 1);
    scratch += "/" + name;
    mkdir(scratch.c_str(), 0700);
    if (chdir(scratch.c_str()) != 0) {
        std::perror("fuzz: cannot enter the scratch folder");
        std::abort();
    }
    std::atexit(remove_scratch);
    static DiscardingDisplay display;
    discarding = &display;
    platform::install_display(discarding);
    platform::install_clock({fake_now_ms, fake_sleep_ms, fake_time_of_day});
}

} // namespace

void CaptureOutput(std::string* sink)
{
    if (!discarding)
        start_once();
    discarding->sink = sink;
}

void ForgetStatementNesting()
{
    ResetStatementNesting();
    ResetExecutingPlace();
}

void ResetRuntime()
{
    if (!discarding)
        start_once();
    platform::clear_keys();
    InitRuntime(); // also closes the files of the last input, before the folder is emptied
    empty_scratch();
    platform::Console.echo = true;
}

} // namespace orvan::fuzz
