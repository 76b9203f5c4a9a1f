#pragma once
// Where the prompt's lines come from. On a terminal: a line editor with history (libedit,
// loaded when the prompt starts, so that no other command pays for it), its history kept in
// $XDG_STATE_HOME/orvan/history (else ~/.local/state/orvan/history). Elsewhere, or when the
// library is missing: plain lines from standard input through the stream display, so that a
// program's INPUT and the prompt read the same input in order. Lines are the program's text
// (code page 437), as a source's are.

#include <memory>
#include <string>

namespace orvan {

enum class PromptRead {
    Line,        // a line was read (without its line end)
    Interrupted, // Ctrl-C while the line was typed: the line is dropped
    Ended,       // Ctrl-D at the start of a line, or the end of the input
};

class PromptLines {
  public:
    virtual ~PromptLines() = default;
    // Shows the prompt (when there is a person to see it) and reads one line.
    virtual PromptRead read(const char* prompt, std::string& line) = 0;
    // The line joins the history (when there is one).
    virtual void remember(const std::string& /*line*/) {}
    // True when a person types the lines (prompts and greetings are shown).
    [[nodiscard]] virtual bool interactive() const { return false; }
};

// The editor when standard input is a terminal and libedit can be loaded, else the plain
// reader. note receives why the editor is not used on a terminal (empty otherwise).
[[nodiscard]] std::unique_ptr<PromptLines> OpenPromptLines(std::string& note);

// The history file: $XDG_STATE_HOME/orvan/history, else $HOME/.local/state/orvan/history;
// empty when neither variable is set.
[[nodiscard]] std::string PromptHistoryPath();

} // namespace orvan
