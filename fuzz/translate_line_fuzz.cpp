// libFuzzer target for the translator's line translation: the input's lines (LF-separated,
// each cut at 255 characters) are translated in order from a fresh state, and every item is
// written as Pascal text. Nothing may crash, and every item's depth or slot stays inside the
// tables the generated program declares.

#include "translator/generated_items.h"
#include "translator/pascal_writer.h"
#include "translator/translate_line.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class CheckingSink final : public orvan::ItemSink {
  public:
    void put(const orvan::GeneratedItem& item) override
    {
        using orvan::ItemKind;
        switch (item.kind) {
        case ItemKind::Label:
        case ItemKind::Jump:
            if (item.number < 0 || item.number >= orvan::LabelSlots)
                std::abort();
            break;
        case ItemKind::LoopHead:
        case ItemKind::LoopEnd:
        case ItemKind::CounterText:
            if (item.number < 0 || item.number > orvan::MaxForDepth)
                std::abort();
            break;
        case ItemKind::RepeatHead:
        case ItemKind::RepeatEnd:
        case ItemKind::QuitFlagClear:
            if (item.number < 0 || item.number > orvan::MaxRepeatDepth)
                std::abort();
            break;
        default:
            break;
        }
        text.clear();
        orvan::AppendPascalLines(text, item);
    }
    // A FOR bound that faults is a regular outcome: the translation goes on with 0 for it.
    void bound_faulted(std::string_view, const orvan::ShortText&, orvan::RuntimeErrorCode) override {}
    std::string text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return -1;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    orvan::TranslationState state;
    CheckingSink sink;
    orvan::StartTranslation(state, sink);
    for (;;) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        orvan::TranslateLine(state, orvan::ShortText(line.substr(0, orvan::ShortText::Capacity)), sink);
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
