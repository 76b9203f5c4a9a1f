#include "key_decoder.h"

#include "code_page_437.h"
#include "pc_keys.h"

#include <string>

namespace orvan::platform {
namespace {

constexpr std::uint8_t Escape = 0x1B;

// The keys that terminals send as escape sequences are the PC's named keys (pc_keys.h).
// The modifier parameter of xterm-style sequences is 1 plus a bit set: Shift 1, Alt 2, Ctrl 4.
std::uint8_t scan_code(PcKey key, int modifier)
{
    int bits = modifier > 1 ? modifier - 1 : 0;
    return pc_key_scan(key, (bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0);
}

// The numbers of "Escape [ n ~" sequences (vt220, xterm, rxvt, the Linux console).
bool tilde_key(int number, PcKey& key)
{
    switch (number) {
    case 1:
    case 7:
        key = PcKey::Home;
        return true;
    case 2:
        key = PcKey::Insert;
        return true;
    case 3:
        key = PcKey::Delete;
        return true;
    case 4:
    case 8:
        key = PcKey::End;
        return true;
    case 5:
        key = PcKey::PageUp;
        return true;
    case 6:
        key = PcKey::PageDown;
        return true;
    case 23:
        key = PcKey::F11;
        return true;
    case 24:
        key = PcKey::F12;
        return true;
    default:
        break;
    }
    if (number >= 11 && number <= 15) {
        key = static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 11);
        return true;
    }
    if (number >= 17 && number <= 21) {
        key = static_cast<PcKey>(static_cast<int>(PcKey::F6) + number - 17);
        return true;
    }
    return false;
}

// The final letter of "Escape [ 1 ; m X" and "Escape O X" for the cursor keys and F1 to F4.
bool letter_key(std::uint8_t final, PcKey& key)
{
    switch (final) {
    case 'A':
        key = PcKey::Up;
        return true;
    case 'B':
        key = PcKey::Down;
        return true;
    case 'C':
        key = PcKey::Right;
        return true;
    case 'D':
        key = PcKey::Left;
        return true;
    case 'H':
        key = PcKey::Home;
        return true;
    case 'F':
        key = PcKey::End;
        return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        key = static_cast<PcKey>(static_cast<int>(PcKey::F1) + (final - 'P'));
        return true;
    default:
        return false;
    }
}

// Alt with a letter or digit: the PC sends 0 and the scan code of the key (pc_keys.h).
int alt_scan_code(std::uint8_t c)
{
    return alt_key_scan(static_cast<char>(c));
}

// The digits and ";" of a sequence's parameters, as up to two numbers; false when the
// parameters hold anything else (private sequences such as mouse reports).
bool parse_parameters(std::string_view text, int (&numbers)[2], int& count)
{
    count = 0;
    numbers[0] = numbers[1] = 0;
    if (text.empty())
        return true;
    count = 1;
    for (char c : text) {
        if (c == ';') {
            if (++count > 2)
                return false;
        } else if (c >= '0' && c <= '9') {
            int& number = numbers[count - 1];
            if (number < 1000)
                number = number * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool take_cursor_report(std::string& input, int& row, int& column)
{
    for (std::size_t start = input.find("\x1b["); start != std::string::npos;
         start = input.find("\x1b[", start + 1)) {
        std::size_t at = start + 2;
        auto number = [&](int& value) {
            std::size_t first = at;
            value = 0;
            while (at < input.size() && input[at] >= '0' && input[at] <= '9' && at - first < 5)
                value = value * 10 + (input[at++] - '0');
            return at > first;
        };
        int y = 0;
        int x = 0;
        if (number(y) && at < input.size() && input[at++] == ';' && number(x) && at < input.size() &&
            input[at] == 'R') {
            input.erase(start, at + 1 - start);
            row = y;
            column = x;
            return true;
        }
    }
    return false;
}

void KeyDecoder::feed(std::string_view bytes, KeySink& sink)
{
    for (char c : bytes)
        byte(static_cast<std::uint8_t>(c), sink);
    // A lone Escape that ends what arrived is the Escape key: a sequence would have come with it.
    if (m_length == 1) {
        m_length = 0;
        sink.key(KeyEscape);
    }
}

void KeyDecoder::flush(KeySink& sink)
{
    if (m_utf8.pending()) {
        m_utf8.reset(); // half a character means nothing
        return;
    }
    if (m_length == 0)
        return;
    std::size_t length = m_length;
    m_length = 0;
    sink.key(KeyEscape);
    for (std::size_t i = 1; i < length; ++i)
        plain(m_pending[i], sink);
}

void KeyDecoder::plain(std::uint8_t b, KeySink& sink)
{
    switch (b) {
    case 0x00:
        sink.extended(3); // Ctrl+@ is 0, 3 on the PC: never a bare 0, which would start an extended key
        return;
    case 0x08:
    case 0x7F:
        sink.key(KeyBackspace); // terminals send DEL or Ctrl+H for the Backspace key
        return;
    default:
        if (b < 0x80)
            sink.key(b);
    }
}

void KeyDecoder::byte(std::uint8_t b, KeySink& sink)
{
    if (m_discarding) {
        if (b >= 0x20 && b <= 0x7E) {
            m_discarding = b < 0x40; // the final byte ends the sequence
            return;
        }
        m_discarding = false;
    }
    if (m_utf8.pending()) {
        if (!Utf8Reader::is_continuation(b)) {
            m_utf8.reset(); // a broken character: dropped, the byte read afresh
            byte(b, sink);
            return;
        }
        if (!m_utf8.add(b))
            return;
        char32_t code_point = m_utf8.code_point();
        int mapped = unicode_to_cp437(code_point);
        if (code_point >= 0x80 && mapped >= 0)
            sink.key(static_cast<std::uint8_t>(mapped));
        return;
    }

    if (m_length == 0) {
        if (b == Escape) {
            m_pending[m_length++] = b;
        } else if (Utf8Reader::is_lead(b)) {
            m_utf8.start(b);
        } else if (b < 0x80) {
            plain(b, sink);
        }
        // Other bytes above 127 cannot start a UTF-8 character: dropped.
        return;
    }

    // An Escape sequence.
    if (m_length == 1) {
        if (b == '[' || b == 'O') {
            m_pending[m_length++] = b;
            return;
        }
        m_length = 0;
        if (int alt = alt_scan_code(b); alt >= 0) {
            sink.extended(static_cast<std::uint8_t>(alt)); // terminals send Alt+key as Escape, key
            return;
        }
        sink.key(KeyEscape);
        byte(b, sink);
        return;
    }

    bool linux_function_key = m_length == 3 && m_pending[1] == '[' && m_pending[2] == '[';
    bool parameter = b >= 0x20 && b <= 0x3F;
    bool final = (b >= 0x40 && b <= 0x7E) || linux_function_key;
    if (m_pending[1] == 'O' && !final && !(b >= '0' && b <= '9'))
        parameter = false; // Escape O takes only a modifier digit before its letter
    if (final || parameter) {
        if (m_length == MaxPending) {
            m_length = 0; // far too long for a key: dropped to its final byte
            m_discarding = !final;
            return;
        }
        m_pending[m_length++] = b;
        if (final && !(m_length == 3 && b == '[' && m_pending[1] == '['))
            finish_sequence(sink);
        return;
    }
    // A control character or a byte above 127 broke the sequence: the Escape and what came
    // with it are taken as typed, and the byte read afresh.
    flush(sink);
    byte(b, sink);
}

void KeyDecoder::finish_sequence(KeySink& sink)
{
    std::string_view sequence(reinterpret_cast<const char*>(m_pending.data()), m_length);
    m_length = 0;
    char introducer = sequence[1];
    auto final = static_cast<std::uint8_t>(sequence.back());
    std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    PcKey key{};

    if (introducer == 'O') {
        // Escape O: the cursor keys and F1 to F4 in application mode, and the keypad.
        int modifier = parameters.empty() ? 1 : parameters[0] - '0';
        if (letter_key(final, key)) {
            sink.extended(scan_code(key, modifier));
        } else if (final == 'M') {
            sink.key(KeyEnter);
        } else if (final >= 'j' && final <= 'y') {
            sink.key(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
        } else if (final == 'X') {
            sink.key('=');
        }
        return;
    }

    if (parameters.size() == 1 && parameters[0] == '[') {
        // The Linux console's F1 to F5: Escape [ [ A to E.
        if (final >= 'A' && final <= 'E')
            sink.extended(static_cast<std::uint8_t>(ScanF1 + (final - 'A')));
        return;
    }

    int numbers[2];
    int count = 0;
    if (!parse_parameters(parameters, numbers, count))
        return; // a report or a private sequence, not a key
    int modifier = count == 2 ? numbers[1] : 1;
    switch (final) {
    case '~':
    case '$': // rxvt: Shift
    case '^': // rxvt: Ctrl
    case '@': // rxvt: Ctrl+Shift
        if (count >= 1 && tilde_key(numbers[0], key)) {
            if (final == '$')
                modifier = 2;
            else if (final == '^')
                modifier = 5;
            else if (final == '@')
                modifier = 6;
            sink.extended(scan_code(key, modifier));
        }
        return;
    case 'Z':
        sink.extended(15); // Shift+Tab
        return;
    default:
        // A letter key has no parameters or "1;modifier"; anything else (a cursor report such as
        // Escape [ 12 ; 40 R, focus events) is no key.
        if ((count == 0 || (numbers[0] == 1 && modifier <= 16)) && letter_key(final, key))
            sink.extended(scan_code(key, modifier));
        return;
    }
}

} // namespace orvan::platform
