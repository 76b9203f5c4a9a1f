#include "window_display.h"

#include "../base/program_exit.h"
#include "clock.h"
#include "ending_signals.h"
#include "graphics_frame.h"
#include "key_press.h"
#include "screen_image.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace orvan::platform {
namespace {

constexpr int AudioRate = 44100;
// A short device buffer keeps a tone's start within a few milliseconds of BEEP.
constexpr int AudioBufferSamples = 256;
constexpr std::int16_t ToneAmplitude = 6000;
constexpr unsigned BellFrequency = 800;
constexpr int BellMs = 120;
// Room for the title bar and the window's frame when the window is sized to the desktop.
constexpr int DecorationAllowance = 48;

struct NamedSdlKey {
    SDL_Keycode key;
    PcKey pc;
};
constexpr std::array NamedSdlKeys{
    NamedSdlKey{SDLK_HOME, PcKey::Home},     NamedSdlKey{SDLK_UP, PcKey::Up},
    NamedSdlKey{SDLK_PAGEUP, PcKey::PageUp}, NamedSdlKey{SDLK_LEFT, PcKey::Left},
    NamedSdlKey{SDLK_RIGHT, PcKey::Right},   NamedSdlKey{SDLK_END, PcKey::End},
    NamedSdlKey{SDLK_DOWN, PcKey::Down},     NamedSdlKey{SDLK_PAGEDOWN, PcKey::PageDown},
    NamedSdlKey{SDLK_INSERT, PcKey::Insert}, NamedSdlKey{SDLK_DELETE, PcKey::Delete},
    NamedSdlKey{SDLK_KP_7, PcKey::Home},     NamedSdlKey{SDLK_KP_8, PcKey::Up},
    NamedSdlKey{SDLK_KP_9, PcKey::PageUp},   NamedSdlKey{SDLK_KP_4, PcKey::Left},
    NamedSdlKey{SDLK_KP_6, PcKey::Right},    NamedSdlKey{SDLK_KP_1, PcKey::End},
    NamedSdlKey{SDLK_KP_2, PcKey::Down},     NamedSdlKey{SDLK_KP_3, PcKey::PageDown},
    NamedSdlKey{SDLK_KP_0, PcKey::Insert},   NamedSdlKey{SDLK_KP_PERIOD, PcKey::Delete},
    NamedSdlKey{SDLK_F1, PcKey::F1},         NamedSdlKey{SDLK_F2, PcKey::F2},
    NamedSdlKey{SDLK_F3, PcKey::F3},         NamedSdlKey{SDLK_F4, PcKey::F4},
    NamedSdlKey{SDLK_F5, PcKey::F5},         NamedSdlKey{SDLK_F6, PcKey::F6},
    NamedSdlKey{SDLK_F7, PcKey::F7},         NamedSdlKey{SDLK_F8, PcKey::F8},
    NamedSdlKey{SDLK_F9, PcKey::F9},         NamedSdlKey{SDLK_F10, PcKey::F10},
    NamedSdlKey{SDLK_F11, PcKey::F11},       NamedSdlKey{SDLK_F12, PcKey::F12},
};

class WindowDisplay final : public Display {
  public:
    bool open(std::string& reason);

    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Window; }
    void screen_changed() override { m_dirty = true; }
    void present() override;
    void pump_input() override;
    [[nodiscard]] bool needs_pump() const override { return true; }
    bool wait_input(int timeout_ms) override;
    void tone(unsigned frequency) override;
    void tone_off() override;
    void bell() override;
    void flush() override { present(); }
    // While a child started by SHELL runs, its output is written on the screen and the window
    // redrawn; keys and a close of the window wait in SDL's queue until the child has ended.
    void suspend() override { present(); }
    [[nodiscard]] bool shows_child_output() const override { return true; }
    void shutdown() override;

    [[nodiscard]] double tone_start_ms() const { return m_tone_start_ms.load(); }

  private:
    static void audio_callback(void* self, Uint8* stream, int length);
    void fill_audio(std::int16_t* samples, int count);
    void handle(const SDL_Event& event);
    void key_down(const SDL_KeyboardEvent& key);
    void text_input(const char* utf8);
    void render();
    void toggle_full_screen();
    void hold_final_screen();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_AudioDeviceID m_audio = 0;
    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(MaxImagePixels);
    bool m_dirty = true;
    bool m_ending_signals = false; // the runtime's handlers of the ending signals are in place
    bool m_full_screen = false;
    bool m_opened = false; // the window showed the program, so its end is shown too
    // A text event that repeats a key already delivered by its key event is dropped.
    bool m_drop_next_text = false;
    int m_frame_ms = 16;
    std::int64_t m_last_present = -1;
    std::int64_t m_present_cost = 0;
    int m_shown_phase = -1;

    std::atomic<unsigned> m_frequency{0};
    std::atomic<int> m_bell_samples{0};
    // Set by tone(), taken by the audio thread when it first writes the tone.
    std::atomic<std::uint64_t> m_tone_requested_ticks{0};
    std::atomic<double> m_tone_start_ms{-1};
    double m_phase = 0; // audio thread only
};

// Whether there is anything to play sound on: a sound server's socket or sound devices, or
// an audio driver named for SDL. Without any, SDL's attempts only print the sound library's
// complaints on the terminal.
bool sound_may_be_heard()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || access("/dev/snd", F_OK) == 0)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
        std::string path = std::string(runtime) + socket;
        if (access(path.c_str(), F_OK) == 0)
            return true;
    }
    return false;
}

// Made on first use, so nothing runs before main.
WindowDisplay& window_instance()
{
    static WindowDisplay window;
    return window;
}

bool WindowDisplay::open(std::string& reason)
{
    // SDL would turn SIGINT and SIGTERM into a closing of the window, a normal end with exit
    // code 0; the runtime's own handlers end the program by the signal instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Without a desktop SDL falls back to drivers that show nothing (offscreen); a window
    // nobody sees would wait for keys forever, so those are refused unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    std::string_view name = driver ? driver : "";
    if ((!chosen || !*chosen) && name != "x11" && name != "wayland") {
        reason = "no desktop to show a window on (SDL video driver ";
        reason += driver ? driver : "none";
        reason += ")";
        SDL_Quit();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int scale = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(
            1, std::min(usable.w / ImageWidth, (usable.h - DecorationAllowance) / GraphicsImageHeight));
    m_window =
        SDL_CreateWindow("Orvan Basic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ImageWidth * scale,
                         GraphicsImageHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      ImageWidth, GraphicsImageHeight);
    if (!m_texture) {
        reason = SDL_GetError();
        shutdown();
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
        m_frame_ms = std::max(1, 1000 / mode.refresh_rate);
    SDL_StartTextInput();

    // The sound is optional: without an audio device the window stays silent.
    if (sound_may_be_heard() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = AudioRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = AudioBufferSamples;
        wanted.callback = audio_callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        m_audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_audio)
            SDL_PauseAudioDevice(m_audio, 0);
    }
    m_dirty = true;
    render();
    m_opened = true;
    // Ctrl-C in the terminal that started the program, SIGTERM, SIGHUP: the program ends at its
    // next keyboard poll or wait, its files flushed, with no final screen held.
    install_ending_signal_handlers(nullptr, nullptr);
    m_ending_signals = true;
    return true;
}

// A program that draws and ends would vanish with its window before anyone saw it. When a
// person started it (standard input is a terminal), the final screen stays until a key or
// the closing of the window; ORVAN_WINDOW_HOLD=0 turns that off.
void WindowDisplay::hold_final_screen()
{
    const char* hold = std::getenv("ORVAN_WINDOW_HOLD");
    if (!m_opened || !isatty(STDIN_FILENO) || ending_by_signal() || (hold && std::string_view(hold) == "0"))
        return;
    m_opened = false;
    m_dirty = true;
    render();
    SDL_SetWindowTitle(m_window, "Orvan Basic - the program has ended: press a key or close the window");
    auto is_modifier = [](SDL_Keycode key) {
        switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
            return true;
        default:
            return false;
        }
    };
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            return;
        if (event.type == SDL_KEYDOWN && !is_modifier(event.key.keysym.sym))
            return;
        if (event.type == SDL_WINDOWEVENT)
            render();
    }
}

void WindowDisplay::shutdown()
{
    if (m_window)
        hold_final_screen();
    if (m_audio) {
        SDL_CloseAudioDevice(m_audio);
        m_audio = 0;
    }
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    bool was_open = m_window || m_renderer || m_texture;
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    if (was_open || SDL_WasInit(0))
        SDL_Quit();
    if (m_ending_signals && !ending_by_signal()) {
        restore_ending_signal_handlers();
        m_ending_signals = false;
    }
}

void WindowDisplay::render()
{
    if (!m_renderer)
        return;
    std::int64_t started = now_ms();
    ImageSize size = screen_image_size();
    bool text = size.height == TextImageHeight;
    int phase = static_cast<int>((started / BlinkPhaseMs) & 1);
    render_screen(m_pixels, phase == 0);
    if (text && phase == 0)
        draw_text_cursor(m_pixels);
    SDL_Rect source{0, 0, size.width, size.height};
    SDL_UpdateTexture(m_texture, &source, m_pixels.data(), ImageWidth * 4);

    int output_width = 0;
    int output_height = 0;
    SDL_GetRendererOutputSize(m_renderer, &output_width, &output_height);
    int scale = std::max(1, std::min(output_width / size.width, output_height / size.height));
    SDL_Rect target{(output_width - size.width * scale) / 2, (output_height - size.height * scale) / 2,
                    size.width * scale, size.height * scale};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, &source, &target);
    SDL_RenderPresent(m_renderer);

    m_dirty = false;
    m_shown_phase = text ? phase : -1;
    m_last_present = now_ms();
    m_present_cost = m_last_present - started;
}

void WindowDisplay::present()
{
    SDL_PumpEvents();
    if (m_dirty)
        render();
}

void WindowDisplay::pump_input()
{
    take_up_ending_signal();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    std::int64_t now = now_ms();
    // At most one picture per frame of the screen, and never more than a fifth of the time
    // spent on pictures, so a busy program runs at nearly full speed.
    std::int64_t interval = std::max<std::int64_t>(m_frame_ms, 4 * m_present_cost);
    if (now - m_last_present < interval)
        return;
    bool blink_changed = m_shown_phase >= 0 && static_cast<int>((now / BlinkPhaseMs) & 1) != m_shown_phase;
    if (m_dirty || blink_changed)
        render();
}

bool WindowDisplay::wait_input(int timeout_ms)
{
    take_up_ending_signal();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
        handle(event);
        while (SDL_PollEvent(&event))
            handle(event);
    }
    if (m_shown_phase >= 0 && static_cast<int>((now_ms() / BlinkPhaseMs) & 1) != m_shown_phase)
        render();
    return true;
}

void WindowDisplay::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window is the program's normal end: files are flushed, exit code 0.
        ExitProgram(0);
    case SDL_KEYDOWN:
        key_down(event.key);
        break;
    case SDL_TEXTINPUT:
        text_input(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_dirty = true;
        break;
    default:
        break;
    }
}

void WindowDisplay::toggle_full_screen()
{
    m_full_screen = !m_full_screen;
    SDL_SetWindowFullscreen(m_window, m_full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_dirty = true;
}

void WindowDisplay::key_down(const SDL_KeyboardEvent& key)
{
    m_drop_next_text = false;
    SDL_Keycode code = key.keysym.sym;
    Uint16 mods = key.keysym.mod;
    bool ctrl = (mods & KMOD_CTRL) != 0;
    bool shift = (mods & KMOD_SHIFT) != 0;
    bool alt = (mods & KMOD_LALT) != 0; // the right Alt is AltGr on many layouts: it types text
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (mods & KMOD_ALT)) {
        toggle_full_screen();
        m_drop_next_text = true;
        return;
    }
    // Ctrl-C and Ctrl-Break end the program as on the terminal: as by SIGINT, taken up at
    // the next keyboard poll or wait (even when SIGINT is ignored, as in a job started with &).
    if (ctrl && !shift && (code == SDLK_c || code == SDLK_PAUSE || code == SDLK_CANCEL)) {
        m_drop_next_text = true;
        request_ending(SIGINT);
        return;
    }
    if (code == SDLK_c && ctrl && shift) {
        std::string text = screen_text_unicode();
        SDL_SetClipboardText(text.c_str());
        m_drop_next_text = true;
        return;
    }
    KeyPress press;
    press.shift = shift;
    press.ctrl = ctrl;
    press.alt = alt;
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        press.key = PressedKey::Enter;
        break;
    case SDLK_ESCAPE:
        press.key = PressedKey::Escape;
        break;
    case SDLK_BACKSPACE:
        press.key = PressedKey::Backspace;
        break;
    case SDLK_TAB:
        press.key = PressedKey::Tab;
        break;
    default:
        break;
    }
    // The keypad's digits are cursor keys only while Num Lock is off; with it on they type.
    bool keypad = code >= SDLK_KP_1 && code <= SDLK_KP_PERIOD;
    if (press.key == PressedKey::Other && (!keypad || !(mods & KMOD_NUM))) {
        for (const NamedSdlKey& named : NamedSdlKeys) {
            if (named.key == code) {
                press.key = PressedKey::Named;
                press.named = named.pc;
                break;
            }
        }
    }
    // A printable key's code is the character on its cap.
    if (code > 32 && code < 127)
        press.base = static_cast<char>(code);
    m_drop_next_text = deliver_key_press(press);
}

void WindowDisplay::text_input(const char* utf8)
{
    if (m_drop_next_text) {
        m_drop_next_text = false;
        return;
    }
    auto bytes = reinterpret_cast<const unsigned char*>(utf8);
    while (*bytes) {
        char32_t code_point = *bytes;
        int extra = code_point >= 0xF0 ? 3 : code_point >= 0xE0 ? 2 : code_point >= 0xC0 ? 1 : 0;
        if (extra)
            code_point &= static_cast<char32_t>(0x3F >> extra);
        ++bytes;
        for (; extra > 0 && (*bytes & 0xC0) == 0x80; --extra, ++bytes)
            code_point = (code_point << 6) | (*bytes & 0x3F);
        deliver_typed_character(code_point);
    }
}

void WindowDisplay::tone(unsigned frequency)
{
    m_tone_start_ms.store(-1);
    m_tone_requested_ticks.store(SDL_GetPerformanceCounter());
    m_frequency.store(frequency);
}

void WindowDisplay::tone_off()
{
    m_frequency.store(0);
}

void WindowDisplay::bell()
{
    m_bell_samples.store(AudioRate * BellMs / 1000);
}

void WindowDisplay::audio_callback(void* self, Uint8* stream, int length)
{
    static_cast<WindowDisplay*>(self)->fill_audio(reinterpret_cast<std::int16_t*>(stream),
                                                  length / static_cast<int>(sizeof(std::int16_t)));
}

// A square wave of the tone's frequency (or the bell's while it rings), silence otherwise.
void WindowDisplay::fill_audio(std::int16_t* samples, int count)
{
    unsigned frequency = m_frequency.load();
    int bell = m_bell_samples.load();
    if (frequency == 0 && bell > 0) {
        frequency = BellFrequency;
        m_bell_samples.store(std::max(0, bell - count));
    }
    // Frequencies the ear cannot hear, as on the speaker, give silence.
    if (frequency < 20 || frequency > 20000) {
        std::fill_n(samples, count, static_cast<std::int16_t>(0));
        m_phase = 0;
        return;
    }
    if (std::uint64_t requested = m_tone_requested_ticks.exchange(0)) {
        auto elapsed = static_cast<double>(SDL_GetPerformanceCounter() - requested);
        m_tone_start_ms.store(elapsed * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    double step = static_cast<double>(frequency) / AudioRate;
    for (int i = 0; i < count; ++i) {
        samples[i] = m_phase < 0.5 ? ToneAmplitude : static_cast<std::int16_t>(-ToneAmplitude);
        m_phase += step;
        if (m_phase >= 1)
            m_phase -= 1;
    }
}

} // namespace

} // namespace orvan::platform

// The module's entry points, found by the runtime with dlsym when a window is wanted.
extern "C" {

[[gnu::visibility("default")]] orvan::platform::Display* orvan_open_window_display(std::string* reason)
{
    orvan::platform::WindowDisplay& window = orvan::platform::window_instance();
    if (!window.open(*reason))
        return nullptr;
    return &window;
}

[[gnu::visibility("default")]] double orvan_window_tone_start_ms()
{
    return orvan::platform::window_instance().tone_start_ms();
}

} // extern "C"
