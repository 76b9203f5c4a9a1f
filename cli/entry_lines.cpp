#include "entry_lines.h"

namespace orvan {
namespace {

// Notes the labels the translation makes; the rest of its items are the runner's business.
class LabelWatch final : public ItemSink {
  public:
    bool labelled = false;
    void put(const GeneratedItem& item) override
    {
        if (item.kind == ItemKind::Label)
            labelled = true;
    }
};

} // namespace

void EntryLines::clear()
{
    m_lines.clear();
    m_labelled = false;
    m_state = TranslationState{};
    LabelWatch ignored;
    StartTranslation(m_state, ignored);
}

bool EntryLines::add(const std::string& line)
{
    const ShortText text(line);
    if (IsBlank(text))
        return m_labelled || m_lines.empty();
    m_lines.push_back(line);
    LabelWatch watch;
    TranslateLine(m_state, text, watch);
    m_labelled = m_labelled || watch.labelled;
    return !m_labelled && m_state.ForDepth < 0 && m_state.RepeatDepth < 0;
}

} // namespace orvan
