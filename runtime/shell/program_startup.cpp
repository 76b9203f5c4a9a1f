#include "program_startup.h"

#include "../base/error_state.h"
#include "../base/executing_place.h"
#include "../base/program_exit.h"
#include "../console/screen_save.h"
#include "../interp/file_slots.h"
#include "../interp/statement_plans.h"
#include "../platform/code_page_437.h"
#include "../platform/console.h"
#include "../platform/keyboard.h"
#include "../platform/screen_text.h"
#include "../platform/screenshot.h"
#include "../platform/speaker.h"
#include "../platform/stream_display.h"
#include "../platform/typed_keys.h"
#include "recorded_errors.h"
#include "runtime_setup.h"
#include "store_dump.h"

#include <cstdio>
#include <cstdlib>

namespace orvan {

constinit std::array<std::int16_t, ForLoopLevels> ForLoopIndex = [] {
    std::array<std::int16_t, ForLoopLevels> index{};
    index.fill(-1);
    return index;
}();
constinit ShortText ForLoopIndexStr{ShortText::StaticInit{}};

void ResetForLoopCounters()
{
    ForLoopIndex.fill(-1);
    ForLoopIndexStr.clear();
}

namespace {

void shut_display_down()
{
    platform::Display& shown = platform::display();
    shown.flush();
    shown.shutdown();
}

void close_files()
{
    CloseAllFileSlots();
}

// The file of the final screenshot; set once at start-up.
// Not constinit: std::string has no constant initialiser with clang and this standard library.
std::string screenshot_file;

void write_final_screenshot()
{
    std::string error;
    if (!platform::write_screenshot(screenshot_file, error)) {
        std::fprintf(stderr, "orvan: cannot write the screenshot %s: %s\n", screenshot_file.c_str(),
                     error.c_str());
        ReportLostOutput();
    }
}

// Where the final text screen goes; empty for nowhere.
std::string screen_text_path; // not constinit, as above

void write_screen_text()
{
    if (!platform::write_screen_text(screen_text_path.c_str()))
        ReportLostOutput();
}

// Where the final store goes (ORVAN_DUMP_STORE); empty for nowhere.
std::string store_dump_path; // not constinit, as above

void write_store_dump()
{
    if (!WriteStoreDump(store_dump_path))
        ReportLostOutput();
}

// The end through exit(), as the compiled Pascal program ends: the handlers, then 1 instead
// of the 0 of a normal end when they lost output.
void run_exit_handlers_at_exit()
{
    RunExitHandlers();
    if (int code = ExitCodeAfterHandlers(0); code != 0)
        std::_Exit(code);
}

void write_piece(std::uint8_t colour, std::string_view text)
{
    platform::set_text_colour(colour);
    platform::write_text(text);
}

// The title banner at the cursor's place, each piece in its colour; the background stays.
void write_banner()
{
    write_piece(11, "M");
    write_piece(6, "ade with ");
    write_piece(10, "O");
    write_piece(14, "rvan ");
    write_piece(5, "B");
    write_piece(14, "asic ");
    write_piece(15, "Version ");
    write_piece(7, "1.0");
    platform::write_line_end();
    platform::write_line_end();
    platform::set_text_colour(7);
    for (std::size_t i = 0; i < BannerNotices.size(); ++i) {
        platform::write_text(BannerNotices[i]);
        if (i == 1)
            platform::write_text(".");
        platform::write_line_end();
    }
    platform::write_line_end();
}

// The keys to type and their pace: --keys, else ORVAN_KEYS. Read before the display starts, so
// that a text that cannot be typed is refused on a terminal that is still the user's.
struct StartKeys {
    std::string codes;
    int delay_ms = 0;
};

StartKeys start_keys(const StartOptions& options)
{
    if (!options.keys.empty())
        return {options.keys, options.keys_delay_ms};
    StartKeys keys;
    const char* text = std::getenv("ORVAN_KEYS");
    if (!text || !*text)
        return keys;
    if (std::string error; !platform::decode_key_text(text, keys.codes, error)) {
        std::fprintf(stderr, "orvan: ORVAN_KEYS: %s\n", error.c_str());
        std::exit(2);
    }
    const char* pace = std::getenv("ORVAN_KEYS_DELAY");
    if (pace && *pace) {
        char* end = nullptr;
        long value = std::strtol(pace, &end, 10);
        if (*end == '\0' && value >= 0 && value <= 60'000)
            keys.delay_ms = static_cast<int>(value);
    }
    return keys;
}

} // namespace

void StartProgram(const StartOptions& options)
{
    // 1. The platform: the display back end, and the exit path that restores it. Handlers
    // run newest first (the recorded errors kept while the terminal was drawn on come last): the final store
    // is dumped (ORVAN_DUMP_STORE), the final screen text is written and the files are flushed, then the
    // screenshot is taken, before the display shuts down.
    StartKeys keys = start_keys(options);
    const char* errors = std::getenv("ORVAN_ERRORS");
    bool show_errors = options.show_errors || (errors && std::string_view(errors) == "1");
    if (show_errors)
        PrepareRecordedErrors();
    platform::StreamEncoding encoding = platform::choose_stream_encoding(options.encoding);
    platform::standard_stream_display().set_encoding(encoding);
    // The statements that messages on standard error name are written as the stream writes.
    SetMessageTextEncoder(encoding == platform::StreamEncoding::CodePage437 ? nullptr
                                                                            : platform::append_as_utf8);
    platform::select_display(options.display);
    AddExitHandler(shut_display_down);
    if (show_errors)
        ShowRecordedErrors();
    screenshot_file = options.screenshot;
    if (const char* env = std::getenv("ORVAN_SCREENSHOT"); screenshot_file.empty() && env)
        screenshot_file = env;
    if (!screenshot_file.empty())
        AddExitHandler(write_final_screenshot);
    AddExitHandler(close_files);
    screen_text_path = options.screen_text;
    if (const char* env = std::getenv("ORVAN_SCREEN_TEXT"); screen_text_path.empty() && env)
        screen_text_path = env;
    if (!screen_text_path.empty())
        AddExitHandler(write_screen_text);
    const char* dump = std::getenv("ORVAN_DUMP_STORE");
    store_dump_path = dump ? dump : "";
    if (!store_dump_path.empty())
        AddExitHandler(write_store_dump);
    std::atexit(run_exit_handlers_at_exit);
    platform::clear_keys();
    if (!keys.codes.empty())
        platform::type_keys(keys.codes, keys.delay_ms);
    ChooseStatementPlans(options.no_plans);

    // 2. The modules: sound off, the error state cleared.
    platform::no_sound();
    ResetErrorState();

    // 3. The banner, on a blank screen from where the user's cursor stood (when the back end
    // found it).
    platform::Console = platform::ConsoleState{};
    platform::start_screen();
    {
        platform::QuietConsole quiet;
        write_banner();
    }

    // 4. - 7. Save the screen, text mode in light gray on black, cleared, InitRuntime.
    SaveScreen();
    platform::set_text_mode();
    platform::set_text_background(0);
    platform::set_text_colour(7);
    platform::clear_screen();
    platform::no_sound();
    InitRuntime();
    platform::Console.echo = true;
}

int FinishProgram()
{
    RunExitHandlers();
    return ExitCodeAfterHandlers(0);
}

} // namespace orvan
