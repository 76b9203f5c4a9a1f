// The graphics statements: SCREEN switches between the text and the graphics screen; LINE,
// RECTANGLE, CIRCLE, POINT and PIXEL draw in the ink colour while the graphics screen is
// active and only evaluate their arguments on the text screen.

#include "../base/numbers.h"
#include "../console/console_state.h"
#include "../eval/evaluate.h"
#include "../platform/console.h"
#include "../platform/graphics_drawing.h"
#include "../platform/graphics_frame.h"
#include "../vars/substitution.h"
#include "execute_command.h"
#include "scanner.h"
#include "statement_table.h"

#include <array>
#include <cstdint>

namespace orvan {
namespace {

inline constexpr int TextScreenMode = 3;
inline constexpr int GraphicsScreenMode = 11;
inline constexpr int MaxArguments = 4;

enum class LastComma { Kept, Dropped };

// The rounded values of a statement's argument texts. Each text runs up to the next word ","
// or the end of the line, joined without separators; the next text is formed only when a ","
// ended the one before. A "," that ends the last argument stays on its text when kept, and
// the words after it are left to the word loop. Every text is substituted before the first
// one is evaluated, so evaluating one cannot change what another reads.
template <int Count> std::array<std::int32_t, Count> ArgumentValues(LastComma last_comma)
{
    static_assert(Count >= 1 && Count <= MaxArguments);
    std::array<ShortText, Count> texts;
    bool stopped = true;
    for (int i = 0; i < Count; ++i) {
        auto& text = texts[static_cast<std::size_t>(i)];
        text.clear();
        if (!stopped)
            continue;
        text = JoinWordsUpTo(",", stopped);
        if (i == Count - 1 && stopped && last_comma == LastComma::Kept)
            text.append(',');
    }
    for (auto& text : texts)
        text = SubstituteVariables(text);
    std::array<std::int32_t, Count> values{};
    for (int i = 0; i < Count; ++i)
        values[static_cast<std::size_t>(i)] = RoundToInt32(Evaluate(texts[static_cast<std::size_t>(i)]));
    return values;
}

bool graphics_active()
{
    return TextModeFlag == 0;
}

void use_ink()
{
    platform::set_drawing_colour(InkColour);
}

} // namespace

void ScreenStatement()
{
    ShortText word = SubstituteVariables(UpperOutsideQuotes(GetWord()));
    std::int16_t mode = Low16(RoundToInt32(Evaluate(word)));
    if (mode == TextScreenMode)
        EnterTextScreen();
    else if (mode == GraphicsScreenMode)
        EnterGraphicsScreen();
}

void LineStatement()
{
    auto [x1, y1, x2, y2] = ArgumentValues<4>(LastComma::Kept);
    if (!graphics_active())
        return;
    use_ink();
    platform::draw_line(Low16(x1), Low16(y1), Low16(x2), Low16(y2));
}

void RectangleStatement()
{
    auto [x1, y1, x2, y2] = ArgumentValues<4>(LastComma::Kept);
    if (!graphics_active())
        return;
    use_ink();
    platform::draw_rectangle(Low16(x1), Low16(y1), Low16(x2), Low16(y2));
}

void CircleStatement()
{
    auto [x, y, radius] = ArgumentValues<3>(LastComma::Kept);
    if (!graphics_active())
        return;
    use_ink();
    platform::draw_circle(Low16(x), Low16(y), LowUnsigned16(radius));
}

// POINT and PIXEL: a line from the point to itself, which sets that one pixel.
void PointStatement()
{
    auto [x, y] = ArgumentValues<2>(LastComma::Dropped);
    if (!graphics_active())
        return;
    use_ink();
    platform::draw_point(Low16(x), Low16(y));
}

} // namespace orvan
