// Test tool for the window back end under an X server:
//   x11_window_tool close WINDOW        asks the window to close, as its close button does
//   x11_window_tool compare WINDOW PNG  compares what the window shows with a screenshot:
//                                       the picture scaled by a whole factor and centred
//   x11_window_tool capture WINDOW PNG  writes what the window shows as a PNG file
//   x11_window_tool clipboard           writes the clipboard's UTF-8 text to standard output
//   x11_window_tool tones RAW           lists the tones in 16-bit mono audio at 44.1 kHz, one
//                                       line each: its frequency and its length in ms
// Exits 0 when it succeeded (or the pictures agree), 1 otherwise.

#include "runtime/platform/screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW and sends it straight to the
// window. The window is not destroyed here: its program receives a request and decides what to do,
// and the result 0 only says that the message went out.
int close_window(Display* x, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(x, window, False, NoEventMask, &event);
    // XSendEvent only queues the request in Xlib's output buffer; the flush passes it to the
    // server.
    XFlush(x);
    return 0;
}

// Checks each screen pixel covered by the scaled picture against the picture pixel it was enlarged
// from. The border around the picture is not compared.
int compare(Display* x, Window window, const char* png)
{
    orvan::platform::PngImage shot;
    std::string error;
    if (!orvan::platform::read_png(png, shot, error)) {
        std::fprintf(stderr, "x11_window_tool: %s: %s\n", png, error.c_str());
        return 1;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    // The window must be mapped and lie within the screen, since XGetImage otherwise raises an X
    // error.
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x11_window_tool: cannot read the window's pixels\n");
        return 1;
    }
    // The smaller whole quotient fits both directions. A 1300x1000 window and a 640x480 picture
    // give scale 2, left 10 and top 20. A window smaller than the picture gives scale 0, which
    // skips the loop and fails below.
    int scale = std::min(attributes.width / shot.width, attributes.height / shot.height);
    int left = (attributes.width - shot.width * scale) / 2;
    int top = (attributes.height - shot.height * scale) / 2;
    std::printf("window %dx%d, picture %dx%d at scale %d\n", attributes.width, attributes.height, shot.width,
                shot.height, scale);
    long wrong = 0;
    for (int y = 0; y < shot.height * scale && scale > 0; ++y) {
        for (int x_pos = 0; x_pos < shot.width * scale; ++x_pos) {
            // Integer division maps each block of scale by scale screen pixels to one picture
            // pixel; at scale 2, columns 6 and 7 both read picture column 3.
            std::uint32_t want =
                shot.pixels[static_cast<std::size_t>((y / scale) * shot.width + x_pos / scale)];
            auto seen = static_cast<std::uint32_t>(XGetPixel(image, left + x_pos, top + y) & 0xFFFFFF);
            // The count rises only on a mismatch, so every difference is counted but just the
            // first five are printed.
            if (seen != want && ++wrong <= 5)
                std::fprintf(stderr, "pixel %d,%d of the window: %06x instead of %06x\n", left + x_pos,
                             top + y, seen, want);
        }
    }
    XDestroyImage(image);
    // Scale 0 has compared nothing and leaves wrong at 0, so it needs its own test to count as a
    // failure.
    if (scale < 1 || wrong) {
        std::fprintf(stderr, "x11_window_tool: %ld pixels differ (scale %d)\n", wrong, scale);
        return 1;
    }
    return 0;
}

// Saves the whole window at its own size, borders included, without undoing any scaling.
int capture(Display* x, Window window, const char* png)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return 1;
    orvan::platform::PngImage picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; ++y)
        for (int x_pos = 0; x_pos < picture.width; ++x_pos)
            picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x_pos, y) & 0xFFFFFF));
    XDestroyImage(image);
    std::string error;
    if (!orvan::platform::write_png(png, picture, error)) {
        std::fprintf(stderr, "x11_window_tool: %s: %s\n", png, error.c_str());
        return 1;
    }
    return 0;
}

// Asks the selection's owner to convert the text into a property on a window of our own, then
// waits for the SelectionNotify that reports the outcome.
int print_clipboard(Display* x)
{
    // The window is never mapped; it exists to own the property and receive the reply, and goes
    // away when main closes the display.
    Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Atom property = XInternAtom(x, "ORVAN_TEST_CLIPBOARD", False);
    XConvertSelection(x, clipboard, utf8, property, own, CurrentTime);
    XFlush(x);
    // 200 rounds with a 10 ms sleep give the owner about two seconds to answer.
    for (int waited = 0; waited < 200; ++waited) {
        // XPending keeps XNextEvent from blocking on an empty queue, which would defeat the time
        // limit.
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type != SelectionNotify)
                continue;
            // None means that the conversion was refused or that the clipboard has no owner.
            if (event.xselection.property == None)
                return 1;
            Atom type;
            int format;
            unsigned long count;
            unsigned long left;
            unsigned char* data = nullptr;
            XGetWindowProperty(x, own, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                               &left, &data);
            // For UTF-8 text the property's items are 8 bits wide, so count is the number of
            // bytes.
            if (data) {
                std::fwrite(data, 1, count, stdout);
                XFree(data);
            }
            return 0;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "x11_window_tool: nobody answered for the clipboard\n");
    return 1;
}

// A tone is a run of samples that are not silent; its frequency is the number of rises
// through zero per second.
int print_tones(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 1;
    std::vector<std::int16_t> samples;
    std::int16_t block[4096];
    for (std::size_t n; (n = std::fread(block, sizeof block[0], 4096, file)) > 0;)
        samples.insert(samples.end(), block, block + n);
    std::fclose(file);
    constexpr double Rate = 44100;
    std::size_t i = 0;
    while (i < samples.size()) {
        // Skips the silence before a tone; at the end of the samples this leaves an empty run,
        // which prints nothing.
        while (i < samples.size() && samples[i] == 0)
            ++i;
        std::size_t start = i;
        int rises = 0;
        while (i < samples.size() && samples[i] != 0) {
            // The first sample of a run has no predecessor within the tone, hence the test against
            // start.
            if (i > start && samples[i - 1] < 0 && samples[i] > 0)
                ++rises;
            ++i;
        }
        if (i > start) {
            double seconds = static_cast<double>(i - start) / Rate;
            // A run of 4410 samples with 44 rises lasts 0.1 s and prints "440 100".
            std::printf("%.0f %.0f\n", rises / seconds, seconds * 1000);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: x11_window_tool close WINDOW | compare WINDOW PNG | capture WINDOW PNG | clipboard "
                  "| tones RAW");
        return argc < 2 ? 2 : 0;
    }
    // Handled before the display is opened, so tone checks need no X server.
    if (std::strcmp(argv[1], "tones") == 0 && argc == 3)
        return print_tones(argv[2]);
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "x11_window_tool: no X display\n");
        return 1;
    }
    // Base 0 accepts a window id in decimal or in hexadecimal with 0x.
    auto window = static_cast<Window>(std::strtoul(argc > 2 ? argv[2] : "0", nullptr, 0));
    // Stays 2 when the command is unknown or has the wrong number of arguments.
    int result = 2;
    if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        result = close_window(x, window);
    else if (std::strcmp(argv[1], "clipboard") == 0 && argc == 2)
        result = print_clipboard(x);
    else if (std::strcmp(argv[1], "capture") == 0 && argc == 4)
        result = capture(x, window, argv[3]);
    else if (std::strcmp(argv[1], "compare") == 0 && argc == 4)
        result = compare(x, window, argv[3]);
    XCloseDisplay(x);
    return result;
}
