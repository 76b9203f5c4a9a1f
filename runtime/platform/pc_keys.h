#pragma once
// PC keyboard codes as programs receive them: plain keys as their character code, extended
// keys as the code 0 followed by a scan code. Every back end decodes its input to these.

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan::platform {

inline constexpr std::uint8_t KeyBackspace = 8;
inline constexpr std::uint8_t KeyTab = 9;
inline constexpr std::uint8_t KeyEnter = 13;
inline constexpr std::uint8_t KeyEscape = 27;

// Scan codes of extended keys (sent after a 0).
enum ScanCode : std::uint8_t {
    ScanF1 = 59,
    ScanF2 = 60,
    ScanF3 = 61,
    ScanF4 = 62,
    ScanF5 = 63,
    ScanF6 = 64,
    ScanF7 = 65,
    ScanF8 = 66,
    ScanF9 = 67,
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanPageUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPageDown = 81,
    ScanInsert = 82,
    ScanDelete = 83,
};

inline constexpr std::uint8_t ScanShiftTab = 15;

// The cursor, editing and function keys with the scan codes the PC sends for them alone,
// with Shift (which the gray keys ignore), with Ctrl and with Alt.
enum class PcKey : std::uint8_t {
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct PcKeyScans {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// ORDER PcKey
inline constexpr std::array<PcKeyScans, 22> PcKeyScanCodes{{
    {ScanHome, ScanHome, 119, 151},
    {ScanUp, ScanUp, 141, 152},
    {ScanPageUp, ScanPageUp, 132, 153},
    {ScanLeft, ScanLeft, 115, 155},
    {ScanRight, ScanRight, 116, 157},
    {ScanEnd, ScanEnd, 117, 159},
    {ScanDown, ScanDown, 145, 160},
    {ScanPageDown, ScanPageDown, 118, 161},
    {ScanInsert, ScanInsert, 146, 162},
    {ScanDelete, ScanDelete, 147, 163},
    {ScanF1, 84, 94, 104},
    {ScanF2, 85, 95, 105},
    {ScanF3, 86, 96, 106},
    {ScanF4, 87, 97, 107},
    {ScanF5, 88, 98, 108},
    {ScanF6, 89, 99, 109},
    {ScanF7, 90, 100, 110},
    {ScanF8, 91, 101, 111},
    {ScanF9, 92, 102, 112},
    {ScanF10, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};
static_assert(PcKeyScanCodes[static_cast<int>(PcKey::F12)].plain == 134);
static_assert(PcKeyScanCodes[static_cast<int>(PcKey::Delete)].plain == ScanDelete);

// The scan code the PC sends for the key with the modifiers held; Ctrl goes before Alt
// before Shift.
[[nodiscard]] constexpr std::uint8_t pc_key_scan(PcKey key, bool shift, bool ctrl, bool alt)
{
    const PcKeyScans& scans = PcKeyScanCodes[static_cast<std::size_t>(key)];
    return ctrl ? scans.ctrl : alt ? scans.alt : shift ? scans.shift : scans.plain;
}

// Alt with a letter, a digit, "-" or "=": the scan code the PC sends after a 0; -1 for any
// other character.
[[nodiscard]] constexpr int alt_key_scan(char c)
{
    constexpr std::string_view letters = "qwertyuiop....asdfghjkl.....zxcvbnm"; // scan codes 16 to 50
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        return 16 + static_cast<int>(letters.find(c));
    if (c >= '1' && c <= '9')
        return 120 + (c - '1');
    if (c == '0')
        return 129;
    if (c == '-')
        return 130;
    if (c == '=')
        return 131;
    return -1;
}
static_assert(alt_key_scan('a') == 30 && alt_key_scan('Z') == 44 && alt_key_scan('q') == 16);

} // namespace orvan::platform
