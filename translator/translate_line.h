#pragma once
// Statement translation: every source line becomes zero or more generated items. Six kinds of
// lines become control flow (labels, jumps, counted loops and their ends, repeat loops and
// their ends); every other line becomes a statement call that the runtime interprets. The
// rules match keywords as plain substrings of the upper-cased line, in a fixed order, and
// each may shorten the line for the rules after it.

#include "generated_items.h"
#include "runtime/base/short_text.h"

#include <array>
#include <cstdint>

namespace orvan {

inline constexpr int LabelSlots = 178;    // labels _0 to _177
inline constexpr int MaxForDepth = 51;    // ForLoopIndex[0] to ForLoopIndex[51]
inline constexpr int MaxRepeatDepth = 22; // QUIT[0] to QUIT[22]

// The whole state of one translation. It lives as long as the translation; a fresh value is
// the state at program start.
struct TranslationState {
    // Only the labels below LabelCount are read, each by its length: no characters are cleared.
    std::array<ShortText, LabelSlots> LabelTable;
    std::int32_t LabelCount = -1;
    std::int16_t ForDepth = -1;
    std::int16_t RepeatDepth = -1;
    ShortText Indent{"  "};
    bool LineHandled = false;
    // The last FOR translated: a NEXT uses its step and direction, whatever its depth.
    ShortText LoopVariable;
    ShortText StartText;
    ShortText LimitText;
    ShortText StepText;
    std::int32_t StartValue = 0;
    std::int32_t LimitValue = 0;
    std::int32_t StepValue = 0;
    bool Downward = false; // the direction DOWNTO
};

// True when the line is empty or holds blanks (character 32) only; a tab is no blank.
[[nodiscard]] bool IsBlank(const ShortText& line);

// Empties the label table and generates the first statement, DIM QUIT[23].
void StartTranslation(TranslationState& state, ItemSink& sink);

// Translates one source line (at most 255 characters).
void TranslateLine(TranslationState& state, const ShortText& line, ItemSink& sink);

} // namespace orvan
