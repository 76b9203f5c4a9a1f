#include "prompt_lines.h"

#include "runtime/base/entry_end.h"
#include "runtime/platform/code_page_437.h"
#include "runtime/platform/ending_signals.h"
#include "runtime/platform/loaded_library.h"
#include "runtime/platform/stream_display.h"
#include "translator/source_characters.h"

#include <histedit.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvan {
namespace {

constexpr int HistoryLength = 1000;
// The exit code of a program that Ctrl-C ended.
constexpr int InterruptedCode = 128 + SIGINT;

// Lines from standard input, as a program's INPUT reads them: through the stream display's
// buffer, so neither takes the other's lines.
// On a terminal without the editor the prompt is shown all the same.
class PlainLines final : public PromptLines {
  public:
    explicit PlainLines(bool shows_prompt) : m_shows_prompt(shows_prompt) {}

    PromptRead read(const char* prompt, std::string& line) override
    {
        if (m_shows_prompt) {
            std::fputs(prompt, stdout);
            std::fflush(stdout);
        }
        platform::StreamDisplay& input = platform::standard_stream_display();
        ShortText text;
        // The stream's wait takes Ctrl-C up as it would in a program; here it drops the line.
        try {
            EntryScope waiting;
            if (input.input_ended() || !input.read_input_line(text))
                return PromptRead::Ended;
        } catch (const EndedEntry& ended) {
            return ended.code == InterruptedCode ? PromptRead::Interrupted : PromptRead::Ended;
        }
        line.assign(text.view());
        return PromptRead::Line;
    }

    [[nodiscard]] bool interactive() const override { return m_shows_prompt; }

  private:
    bool m_shows_prompt;
};

struct EditLibrary {
    decltype(&::el_init) el_init = nullptr;
    decltype(&::el_end) el_end = nullptr;
    decltype(&::el_set) el_set = nullptr;
    decltype(&::el_gets) el_gets = nullptr;
    decltype(&::history_init) history_init = nullptr;
    decltype(&::history_end) history_end = nullptr;
    decltype(&::history) history = nullptr;
};

bool load_edit_library(EditLibrary& library, std::string& why_not)
{
    void* handle = platform::open_library("libedit.so.2", why_not);
    return handle && platform::find_symbol(handle, "el_init", library.el_init, why_not) &&
           platform::find_symbol(handle, "el_end", library.el_end, why_not) &&
           platform::find_symbol(handle, "el_set", library.el_set, why_not) &&
           platform::find_symbol(handle, "el_gets", library.el_gets, why_not) &&
           platform::find_symbol(handle, "history_init", library.history_init, why_not) &&
           platform::find_symbol(handle, "history_end", library.history_end, why_not) &&
           platform::find_symbol(handle, "history", library.history, why_not);
}

// The editor's state that its callbacks reach (there is one editor in the process).
constinit const char* shown_prompt = "";
constinit bool read_interrupted = false;
constinit bool read_ended_by_signal = false;

char* prompt_text(EditLine*)
{
    return const_cast<char*>(shown_prompt);
}

// The editor's reader of characters: a wait that Ctrl-C and the ending signals always cut
// short (the editor's own would retry the read once and then wait on), and the bytes of the
// locale's encoding gathered into characters.
int read_character(EditLine*, wchar_t* character)
{
    std::mbstate_t state{};
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (platform::poll_unless_ending(&input, 1, -1) < 0) {
            if (errno != EINTR)
                return -1;
            if (platform::take_pending_interrupt())
                read_interrupted = true;
            else if (platform::ending_signal_pending())
                read_ended_by_signal = true;
            else
                continue;
            return -1;
        }
        char byte = 0;
        ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
        wchar_t wide = 0;
        std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
        if (used == static_cast<std::size_t>(-2))
            continue; // more bytes of the character follow
        if (used == static_cast<std::size_t>(-1)) {
            state = {};
            wide = static_cast<unsigned char>(byte);
        }
        *character = wide;
        return 1;
    }
}

class EditedLines final : public PromptLines {
  public:
    EditedLines(const EditLibrary& library, std::string history_path)
        : m_library(library), m_history_path(std::move(history_path))
    {
        m_editor = m_library.el_init("orvan", stdin, stdout, stderr);
        m_history = m_library.history_init();
        HistEvent event;
        m_library.history(m_history, &event, H_SETSIZE, HistoryLength);
        m_library.history(m_history, &event, H_SETUNIQUE, 1);
        if (!m_history_path.empty())
            (void)m_library.history(m_history, &event, H_LOAD, m_history_path.c_str());
        m_library.el_set(m_editor, EL_EDITOR, "emacs");
        m_library.el_set(m_editor, EL_PROMPT, prompt_text);
        m_library.el_set(m_editor, EL_HIST, m_library.history, m_history);
        m_library.el_set(m_editor, EL_GETCFN, read_character);
    }
    ~EditedLines() override
    {
        m_library.el_end(m_editor); // the terminal as it was
        m_library.history_end(m_history);
    }
    EditedLines(const EditedLines&) = delete;
    EditedLines& operator=(const EditedLines&) = delete;

    [[nodiscard]] bool ready() const { return m_editor && m_history; }

    PromptRead read(const char* prompt, std::string& line) override
    {
        shown_prompt = prompt;
        read_interrupted = false;
        read_ended_by_signal = false;
        int count = 0;
        const char* text = m_library.el_gets(m_editor, &count);
        if (read_ended_by_signal) {
            // The editor has put the terminal back; the signal ends the program now.
            platform::take_up_ending_signal();
        }
        if (read_interrupted)
            return PromptRead::Interrupted;
        if (!text || count <= 0)
            return PromptRead::Ended;
        line.assign(text, static_cast<std::size_t>(count));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        DecodeSource(line);
        return PromptRead::Line;
    }

    void remember(const std::string& line) override
    {
        if (line.find_first_not_of(' ') == std::string::npos)
            return;
        std::string shown;
        platform::append_as_utf8(shown, line);
        HistEvent event;
        m_library.history(m_history, &event, H_ENTER, shown.c_str());
        // Saved at once, so that a session that is killed keeps its lines; a history that
        // cannot be written is only missed.
        if (!m_history_path.empty())
            (void)m_library.history(m_history, &event, H_SAVE, m_history_path.c_str());
    }

    [[nodiscard]] bool interactive() const override { return true; }

  private:
    EditLibrary m_library;
    std::string m_history_path;
    EditLine* m_editor = nullptr;
    History* m_history = nullptr;
};

// Makes the folders of the history file (private to the user); failures are left to the
// history's writes, which are allowed to fail.
void make_folders_of(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        (void)mkdir(path.substr(0, slash).c_str(), 0700);
}

} // namespace

std::string PromptHistoryPath()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/orvan/history";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/orvan/history";
    return {};
}

std::unique_ptr<PromptLines> OpenPromptLines(std::string& note)
{
    note.clear();
    if (!isatty(STDIN_FILENO))
        return std::make_unique<PlainLines>(false);
    EditLibrary library;
    std::string why_not;
    if (!load_edit_library(library, why_not)) {
        note = "no line editing (" + why_not + ")";
        return std::make_unique<PlainLines>(true);
    }
    // The editor reads and writes the characters of the user's locale.
    std::setlocale(LC_CTYPE, "");
    std::string history = PromptHistoryPath();
    if (!history.empty())
        make_folders_of(history);
    auto edited = std::make_unique<EditedLines>(library, history);
    if (!edited->ready()) {
        note = "no line editing (the editor could not start)";
        return std::make_unique<PlainLines>(true);
    }
    return edited;
}

} // namespace orvan
