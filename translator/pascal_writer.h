#pragma once
// The Pascal writer: renders generated items as the lines of the translated program, each
// ended by CR LF. Source text placed into the program is written so that the program
// receives the text itself: in literals an apostrophe is doubled and a control character is
// written as #n outside the quotes; in a label's comment nothing can end the comment early.

#include "generated_items.h"

#include <string>
#include <string_view>

namespace orvan {

// A Pascal string constant whose value is exactly text: 'IT''S', 'A'#9'B', ''.
void AppendPascalLiteral(std::string& out, std::string_view text);

// Text for the inside of a (* *) comment: "*)" cannot close it, and line ends and the
// character 26 are shown as #n; everything else is kept as it is.
void AppendCommentText(std::string& out, std::string_view text);

// Appends the lines of one item.
void AppendPascalLines(std::string& out, const GeneratedItem& item);

// An item sink that collects the Pascal text.
class PascalWriter final : public ItemSink {
  public:
    explicit PascalWriter(std::string& out) : m_out(out) {}
    void put(const GeneratedItem& item) override { AppendPascalLines(m_out, item); }

  private:
    std::string& m_out;
};

} // namespace orvan
