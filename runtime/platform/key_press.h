#pragma once
// A key pressed on today's keyboard, as the window and the web page see it, turned into the
// PC key codes a program receives. Both back ends name the key they got from their toolkit
// with a PressedKey and leave the rest here, so a key gives the same codes in both.

#include "code_page_437.h"
#include "keyboard.h"
#include "pc_keys.h"

#include <cstdint>

namespace orvan::platform {

enum class PressedKey : std::uint8_t {
    Other, // a key that types text (or nothing): only Ctrl and Alt give it codes
    Enter,
    Escape,
    Backspace,
    Tab,
    Named, // a cursor, editing or function key: KeyPress::named says which
};

struct KeyPress {
    PressedKey key = PressedKey::Other;
    PcKey named = PcKey::Home;
    // The key's character without Shift, for Ctrl and Alt with a letter, a digit, "-" or "=":
    // the ASCII character the key's cap shows (0 when it shows none).
    char base = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false; // the left Alt: the right one is AltGr on many layouts and types text
};

// Pushes the codes of the key onto the keyboard queue. True when it gave any: the text the
// same key press types is not typed then. (Inline, as is the next: the window module compiles
// them in, calling the keyboard's exported functions.)
inline bool deliver_key_press(const KeyPress& press)
{
    switch (press.key) {
    case PressedKey::Enter:
        push_key(KeyEnter);
        return true;
    case PressedKey::Escape:
        push_key(KeyEscape);
        return true;
    case PressedKey::Backspace:
        push_key(KeyBackspace);
        return true;
    case PressedKey::Tab:
        if (press.shift)
            push_extended_key(ScanShiftTab);
        else
            push_key(KeyTab);
        return true;
    case PressedKey::Named:
        push_extended_key(pc_key_scan(press.named, press.shift, press.ctrl, press.alt));
        return true;
    case PressedKey::Other:
        break;
    }
    char c = press.base;
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z' && press.ctrl && !press.alt) {
        push_key(static_cast<std::uint8_t>(c - 'a' + 1));
        return true;
    }
    if (press.alt && !press.ctrl && c != 0) {
        if (int scan = alt_key_scan(c); scan >= 0) {
            push_extended_key(static_cast<std::uint8_t>(scan));
            return true;
        }
    }
    return false;
}

// Pushes a typed character in code page 437; control characters and characters the code page
// lacks type nothing.
inline void deliver_typed_character(char32_t code_point)
{
    if (code_point < 32 || code_point == 127)
        return;
    int c = unicode_to_cp437(code_point);
    if (c > 0)
        push_key(static_cast<std::uint8_t>(c));
}

} // namespace orvan::platform
