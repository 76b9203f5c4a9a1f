#pragma once
// The typed lines that make one entry of the prompt. A line that opens a construct spanning
// lines keeps the entry open: a FOR loop until its NEXT, a REPEAT loop until its END REPEAT
// (as the translator pairs them, nested to any depth), and a label until an empty line, since
// any later line may jump back to it. Every other line is an entry on its own.

#include "translator/translate_line.h"

#include <string>
#include <vector>

namespace orvan {

class EntryLines {
  public:
    EntryLines() { clear(); }

    // Adds a typed line; true when the lines gathered make a whole entry. The empty line that
    // closes a labelled entry is not kept. Translating the line may end with a run-time error
    // (a FOR bound beyond the 32-bit range), as a program's translation would.
    bool add(const std::string& line);

    // Some lines are gathered and the entry is still open.
    [[nodiscard]] bool open() const { return !m_lines.empty(); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    void clear();

  private:
    TranslationState m_state;
    bool m_labelled = false;
    std::vector<std::string> m_lines;
};

} // namespace orvan
