#include "typed_keys.h"

#include "clock.h"
#include "code_page_437.h"
#include "keyboard.h"
#include "pc_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace orvan::platform {
namespace {

// A static std::string would need a destructor at exit; the keys live as long as the program.
std::string& typed()
{
    static auto* keys = new std::string;
    return *keys;
}
constinit std::size_t next_key = 0;
constinit int pace_ms = 0;
// When the last key was given (or the keys were set): the pace counts from there.
constinit std::int64_t last_given_ms = 0;
// The lines naming the keyboard that ran since the last key or wait, the latest few: a loop
// runs one of them again.
constexpr std::size_t RememberedLines = 16;
constinit std::array<std::uint32_t, RememberedLines> lines_seen{};
constinit std::size_t lines_seen_count = 0;

void forget_lines()
{
    lines_seen_count = 0;
}

// True when the line ran before since the last key or wait; otherwise it is remembered.
bool ran_before(std::uint32_t line)
{
    std::size_t held = std::min(lines_seen_count, RememberedLines);
    if (std::find(lines_seen.begin(), lines_seen.begin() + static_cast<std::ptrdiff_t>(held), line) !=
        lines_seen.begin() + static_cast<std::ptrdiff_t>(held))
        return true;
    lines_seen[lines_seen_count++ % RememberedLines] = line;
    return false;
}

int hex_value(char c)
{
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

bool due()
{
    return pace_ms <= 0 || now_ms() - last_given_ms >= pace_ms;
}

// Gives the next key, an extended key's scan code with it; true when it was Enter or Escape.
bool give_one()
{
    auto code = static_cast<std::uint8_t>(typed()[next_key++]);
    push_key(code);
    if (code == 0 && next_key < typed().size())
        push_key(static_cast<std::uint8_t>(typed()[next_key++]));
    return code == KeyEnter || code == KeyEscape;
}

} // namespace

bool decode_key_text(std::string_view text, std::string& keys, std::string& error)
{
    keys.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (auto lead = static_cast<std::uint8_t>(c); lead >= 0x80) {
            std::size_t start = i;
            Utf8Reader reader;
            bool valid = Utf8Reader::is_lead(lead);
            if (valid)
                reader.start(lead);
            while (valid && reader.pending()) {
                valid = ++i < text.size() && Utf8Reader::is_continuation(static_cast<std::uint8_t>(text[i]));
                if (valid)
                    reader.add(static_cast<std::uint8_t>(text[i]));
            }
            char reason[120];
            if (!valid || !reader.well_formed()) {
                std::snprintf(reason, sizeof reason, "not valid UTF-8 at byte %zu", start + 1);
                error = reason;
                return false;
            }
            int code = unicode_to_cp437(reader.code_point());
            if (code < 0) {
                std::snprintf(
                    reason, sizeof reason,
                    "U+%04X at byte %zu has no code page 437 character; write a key's code as \\xHH",
                    static_cast<unsigned>(reader.code_point()), start + 1);
                error = reason;
                return false;
            }
            keys.push_back(static_cast<char>(code));
            continue;
        }
        if (c != '\\' || i + 1 == text.size()) {
            keys.push_back(c);
            continue;
        }
        char next = text[++i];
        switch (next) {
        case 'r':
            keys.push_back('\r');
            break;
        case 'n':
            keys.push_back('\n');
            break;
        case 't':
            keys.push_back('\t');
            break;
        case 'e':
            keys.push_back('\x1b');
            break;
        case '0':
            keys.push_back('\0');
            break;
        case 'x':
            if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                keys.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
                i += 2;
            } else {
                keys.append("\\x");
            }
            break;
        default:
            keys.push_back(next);
            break;
        }
    }
    return true;
}

void type_keys(std::string_view codes, int delay_ms)
{
    typed().assign(codes);
    next_key = 0;
    pace_ms = delay_ms;
    last_given_ms = now_ms();
    forget_lines();
}

bool typed_keys_left()
{
    return next_key < typed().size();
}

void give_typed_keys(TypedAmount amount, bool wait)
{
    forget_lines();
    if (!typed_keys_left())
        return;
    if (wait) {
        std::int64_t left = pace_ms - (now_ms() - last_given_ms);
        if (left > 0)
            delay(static_cast<int>(left));
    } else if (!due()) {
        return;
    }
    last_given_ms = now_ms();
    if (amount == TypedAmount::Key) {
        give_one();
        return;
    }
    // Without a pace the whole line is there at once, as a paste would be; with one, a key
    // at a time.
    while (typed_keys_left() && !give_one() && pace_ms <= 0) {
    }
}

void give_typed_key_to_poll(std::uint32_t line)
{
    if (!typed_keys_left() || key_waiting())
        return;
    if (!ran_before(line) || !due())
        return;
    forget_lines();
    last_given_ms = now_ms();
    give_one();
}

} // namespace orvan::platform
