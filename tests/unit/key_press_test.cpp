/*
 * Checks both ways a key reaches the keyboard queue: as a press with its modifiers, and as a typed
 * character. Each case hands one event to the platform code, then drains the queue and compares
 * the codes in order. Since every comparison empties the queue, the cases of a table do not depend
 * on each other.
 */
#include "runtime/platform/key_press.h"

#include "runtime/platform/keyboard.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace orvan::testing {
namespace {

using platform::KeyPress;
using platform::PcKey;
using platform::PressedKey;

class KeyPressTest : public RuntimeTest {
  protected:
    // The codes waiting in the keyboard queue, taken out.
    static std::vector<int> queued()
    {
        std::vector<int> codes;
        // Reading until nothing waits also catches surplus codes: a key that queued one code too
        // many fails its own case instead of shifting the next.
        while (platform::key_waiting())
            codes.push_back(platform::read_key());
        return codes;
    }
};

TEST_F(KeyPressTest, KeysGiveThePcCodesWithTheirModifiers)
{
    struct Case {
        std::string_view what;
        KeyPress press;
        bool delivered;
        std::vector<int> codes;
    };
    auto named = [](PcKey key, bool shift, bool ctrl, bool alt) {
        return KeyPress{PressedKey::Named, key, 0, shift, ctrl, alt};
    };
    // Home only fills the key field here: Ctrl with 'C' must give 3, taken from the base
    // character, and nothing of Home's 71.
    auto other = [](char base, bool shift, bool ctrl, bool alt) {
        return KeyPress{PressedKey::Other, PcKey::Home, base, shift, ctrl, alt};
    };
    // Extended keys take two codes, 0 and then the scan code, so Shift+Tab is {0, 15} while plain
    // Tab is the single 9. Where false is expected, the queue must stay empty too.
    const Case cases[] = {
        {"Enter", {PressedKey::Enter}, true, {13}},
        {"Escape", {PressedKey::Escape}, true, {27}},
        {"Backspace", {PressedKey::Backspace}, true, {8}},
        {"Tab", {PressedKey::Tab}, true, {9}},
        {"Shift+Tab", {PressedKey::Tab, PcKey::Home, 0, true}, true, {0, 15}},
        {"Up", named(PcKey::Up, false, false, false), true, {0, 72}},
        {"Shift+Up: the gray keys ignore Shift", named(PcKey::Up, true, false, false), true, {0, 72}},
        {"Ctrl+Left", named(PcKey::Left, false, true, false), true, {0, 115}},
        {"Alt+Delete", named(PcKey::Delete, false, false, true), true, {0, 163}},
        {"Shift+F1", named(PcKey::F1, true, false, false), true, {0, 84}},
        {"F12", named(PcKey::F12, false, false, false), true, {0, 134}},
        {"Ctrl+C with the cap in capitals", other('C', false, true, false), true, {3}},
        {"Ctrl+Z", other('z', false, true, false), true, {26}},
        {"Alt+A", other('a', false, false, true), true, {0, 30}},
        {"Alt+1", other('1', false, false, true), true, {0, 120}},
        {"Alt+=", other('=', false, false, true), true, {0, 131}},
        {"Alt+; gives nothing: the text is typed", other(';', false, false, true), false, {}},
        {"Ctrl+Alt+A (AltGr on some layouts) gives nothing", other('a', false, true, true), false, {}},
        {"a plain letter is typed, not pressed", other('a', false, false, false), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::deliver_key_press(c.press), c.delivered);
        EXPECT_EQ(queued(), c.codes);
    }
}

TEST_F(KeyPressTest, TypedCharactersArriveInCodePage437)
{
    struct Case {
        char32_t typed;
        std::vector<int> codes;
    };
    // Carriage return and 0x7F give nothing as typed characters; Enter and Backspace arrive as
    // presses in the table above, so queueing them here too would double them. The euro sign has
    // no code page 437 place.
    const Case cases[] = {
        {U'a', {'a'}}, {U'é', {0x82}}, {U'│', {0xB3}}, {U'\r', {}}, {0x7F, {}}, {U'€', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        platform::deliver_typed_character(c.typed);
        EXPECT_EQ(queued(), c.codes);
    }
}

} // namespace
} // namespace orvan::testing
