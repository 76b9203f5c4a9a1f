#include "web_display.h"

#include "../../base/program_exit.h"
#include "../clock.h"
#include "../key_press.h"
#include "../screen_image.h"

#include <emscripten.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <string_view>
#include <vector>

// The page's half, called with the page's own names (web/page.html).
// clang-format off
EM_JS(void, page_draw, (const std::uint32_t* pixels, int width, int height), {
    Module.orvanPage.draw(HEAPU8, pixels, width, height);
});
// The next key pressed on the page: its name (KeyboardEvent.key) into name, and flags: 1 Shift,
// 2 Ctrl, 4 the left Alt, the unshifted character on the key's cap times 256. 0 when none waits.
EM_JS(int, page_take_key, (char* name, int capacity, int* flags), {
    const key = Module.orvanPage.takeKey();
    if (!key)
        return 0;
    stringToUTF8(key.name, name, capacity);
    HEAP32[flags >> 2] = key.flags;
    return 1;
});
EM_JS(void, page_tone, (unsigned frequency), { Module.orvanPage.tone(frequency); });
EM_JS(void, page_tone_off, (), { Module.orvanPage.toneOff(); });
EM_JS(void, page_bell, (), { Module.orvanPage.bell(); });
EM_JS(void, page_started, (), { Module.orvanPage.started(); });
// Hands the page its turn and comes back as soon as the page has had it: a message to itself,
// which browsers do not hold back as they hold back short timers. The program goes on as
// after a timer of the runtime's own (callUserCallback), so its end is noticed there too.
EM_JS(void, page_take_turn, (), {
    Asyncify.handleSleep(function(wakeUp) {
        Module.orvanPage.takeTurn(function() { callUserCallback(wakeUp); });
    });
});
// clang-format on

namespace orvan::platform {
namespace {

// A busy program hands the page its turn this often, so the page draws and takes keys.
constexpr int TurnIntervalMs = 20;
// The longest a wait sleeps before it looks for keys again.
constexpr int WaitSliceMs = 10;
// Key names are short ("ArrowDown", "F12", one character of up to four bytes).
constexpr int KeyNameCapacity = 32;

struct NamedPageKey {
    std::string_view name;
    PcKey pc;
};
// The keypad's keys have these names too while Num Lock is off, and type digits while it is
// on, as in the window.
constexpr std::array NamedPageKeys{
    NamedPageKey{"Home", PcKey::Home},
    NamedPageKey{"ArrowUp", PcKey::Up},
    NamedPageKey{"PageUp", PcKey::PageUp},
    NamedPageKey{"ArrowLeft", PcKey::Left},
    NamedPageKey{"ArrowRight", PcKey::Right},
    NamedPageKey{"End", PcKey::End},
    NamedPageKey{"ArrowDown", PcKey::Down},
    NamedPageKey{"PageDown", PcKey::PageDown},
    NamedPageKey{"Insert", PcKey::Insert},
    NamedPageKey{"Delete", PcKey::Delete},
    NamedPageKey{"F1", PcKey::F1},
    NamedPageKey{"F2", PcKey::F2},
    NamedPageKey{"F3", PcKey::F3},
    NamedPageKey{"F4", PcKey::F4},
    NamedPageKey{"F5", PcKey::F5},
    NamedPageKey{"F6", PcKey::F6},
    NamedPageKey{"F7", PcKey::F7},
    NamedPageKey{"F8", PcKey::F8},
    NamedPageKey{"F9", PcKey::F9},
    NamedPageKey{"F10", PcKey::F10},
    NamedPageKey{"F11", PcKey::F11},
    NamedPageKey{"F12", PcKey::F12},
};

// The one character a key name of a typing key stands for, or 0 when the name is a word
// ("Shift", "ArrowUp").
char32_t single_character(std::string_view name)
{
    if (name.empty())
        return 0;
    auto bytes = reinterpret_cast<const unsigned char*>(name.data());
    char32_t code_point = bytes[0];
    std::size_t length = code_point >= 0xF0 ? 4 : code_point >= 0xE0 ? 3 : code_point >= 0xC0 ? 2 : 1;
    if (length != name.size())
        return 0;
    if (length > 1)
        code_point &= static_cast<char32_t>(0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code_point = (code_point << 6) | (bytes[i] & 0x3F);
    return code_point;
}

void deliver_page_key(std::string_view name, int flags)
{
    KeyPress press;
    press.shift = (flags & 1) != 0;
    press.ctrl = (flags & 2) != 0;
    press.alt = (flags & 4) != 0;
    press.base = static_cast<char>((flags >> 8) & 0x7F);
    // Ctrl-C and Ctrl-Break end the program as in the window: its files closed, exit code 130.
    if (press.ctrl && !press.shift && (press.base == 'c' || name == "Pause" || name == "Cancel"))
        ExitProgram(128 + SIGINT);
    if (name == "Enter")
        press.key = PressedKey::Enter;
    else if (name == "Escape")
        press.key = PressedKey::Escape;
    else if (name == "Backspace")
        press.key = PressedKey::Backspace;
    else if (name == "Tab")
        press.key = PressedKey::Tab;
    for (const NamedPageKey& named : NamedPageKeys) {
        if (named.name == name) {
            press.key = PressedKey::Named;
            press.named = named.pc;
            break;
        }
    }
    if (deliver_key_press(press) || press.ctrl || press.alt)
        return;
    if (char32_t typed = single_character(name))
        deliver_typed_character(typed);
}

void page_sleep_ms(int ms)
{
    emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
}

class WebDisplay final : public Display {
  public:
    void open();

    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Web; }
    void screen_changed() override { m_dirty = true; }
    void present() override;
    void pump_input() override;
    [[nodiscard]] bool needs_pump() const override { return true; }
    bool wait_input(int timeout_ms) override;
    void tone(unsigned frequency) override { page_tone(frequency); }
    void tone_off() override { page_tone_off(); }
    void bell() override { page_bell(); }
    void flush() override { present(); }
    void shutdown() override;

  private:
    bool take_keys();
    void draw(bool with_cursor);
    [[nodiscard]] bool blink_changed() const;

    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(MaxImagePixels);
    bool m_dirty = true;
    bool m_ended = false;
    int m_shown_phase = -1;
    std::int64_t m_last_turn = 0;
};

void WebDisplay::open()
{
    install_clock({nullptr, page_sleep_ms, nullptr});
    m_last_turn = now_ms();
    draw(true);
    page_started();
}

bool WebDisplay::take_keys()
{
    char name[KeyNameCapacity];
    int flags = 0;
    bool any = false;
    while (page_take_key(name, sizeof name, &flags)) {
        deliver_page_key(name, flags);
        any = true;
    }
    return any;
}

bool WebDisplay::blink_changed() const
{
    return m_shown_phase >= 0 && static_cast<int>((now_ms() / BlinkPhaseMs) & 1) != m_shown_phase;
}

void WebDisplay::draw(bool with_cursor)
{
    ImageSize size = screen_image_size();
    bool text = size.height == TextImageHeight;
    int phase = static_cast<int>((now_ms() / BlinkPhaseMs) & 1);
    render_screen(m_pixels, !with_cursor || phase == 0);
    if (text && with_cursor && phase == 0)
        draw_text_cursor(m_pixels);
    // The canvas takes bytes red, green, blue, alpha: on the little-endian WebAssembly
    // machine, the word 0xAABBGGRR.
    auto count = static_cast<std::size_t>(size.width * size.height);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t rgb = m_pixels[i];
        m_pixels[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
    }
    page_draw(m_pixels.data(), size.width, size.height);
    m_dirty = false;
    m_shown_phase = text && with_cursor ? phase : -1;
}

void WebDisplay::present()
{
    if (m_ended)
        return;
    if (m_dirty || blink_changed())
        draw(true);
}

void WebDisplay::pump_input()
{
    take_keys();
    std::int64_t now = now_ms();
    if (now - m_last_turn < TurnIntervalMs)
        return;
    present();
    page_take_turn();
    m_last_turn = now_ms();
    take_keys();
}

bool WebDisplay::wait_input(int timeout_ms)
{
    present();
    std::int64_t end = now_ms() + timeout_ms;
    while (!take_keys()) {
        std::int64_t left = end - now_ms();
        if (left <= 0)
            break;
        emscripten_sleep(static_cast<unsigned>(left < WaitSliceMs ? left : WaitSliceMs));
        present();
    }
    m_last_turn = now_ms();
    return true;
}

void WebDisplay::shutdown()
{
    if (m_ended)
        return;
    // The final picture, as a screenshot shows it: no cursor, blinking characters shown.
    draw(false);
    page_tone_off();
    m_ended = true;
}

} // namespace

Display* open_web_display(std::string&)
{
    static WebDisplay page;
    page.open();
    return &page;
}

} // namespace orvan::platform
