#include "graphics_drawing.h"

#include "display.h"
#include "graphics_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace orvan::platform {
namespace {

// Ceiling of a / b for b > 0.
std::int64_t ceil_div(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Bresenham along the major axis from the start u1 (the smaller end) over length steps, the
// minor axis moving by step towards its end. After k steps the minor offset is the smallest
// m with 2 * major * m >= 2 * minor * k - major, so the part before the frame's edge is
// skipped in one go: a line through the screen costs at most one step per visible column
// (or row), however far its ends lie outside.
template <typename Plot> void bresenham(int u1, int v1, int major, int minor, int step, int limit, Plot plot)
{
    int first = std::max(0, -u1);
    int last = std::min(major, limit - 1 - u1);
    if (last < first)
        return;
    std::int64_t offset =
        major == 0 ? 0 : ceil_div(2 * std::int64_t{minor} * first - major, 2 * std::int64_t{major});
    std::int64_t decision = 2 * std::int64_t{minor} * (first + 1) - major - 2 * std::int64_t{major} * offset;
    std::int64_t v = v1 + step * offset;
    for (int k = first; k <= last; ++k) {
        plot(u1 + k, static_cast<int>(v));
        if (decision > 0) {
            v += step;
            decision -= 2 * std::int64_t{major};
        }
        decision += 2 * std::int64_t{minor};
    }
}

void plot_line(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    int dx = std::abs(x2 - x1);
    int dy = std::abs(y2 - y1);
    if (dx >= dy) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        bresenham(x1, y1, dx, dy, y2 >= y1 ? 1 : -1, FrameWidth,
                  [&](int x, int y) { put_pixel(x, y, colour); });
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        bresenham(y1, x1, dy, dx, x2 >= x1 ? 1 : -1, FrameHeight,
                  [&](int y, int x) { put_pixel(x, y, colour); });
    }
}

} // namespace

void draw_line(int x1, int y1, int x2, int y2)
{
    plot_line(x1, y1, x2, y2, Frame.colour);
    display().screen_changed();
}

void draw_rectangle(int x1, int y1, int x2, int y2)
{
    std::uint8_t colour = Frame.colour;
    plot_line(x1, y1, x2, y1, colour);
    plot_line(x2, y1, x2, y2, colour);
    plot_line(x2, y2, x1, y2, colour);
    plot_line(x1, y2, x1, y1, colour);
    display().screen_changed();
}

void draw_circle(int cx, int cy, unsigned radius)
{
    std::uint8_t colour = Frame.colour;
    auto plot8 = [&](int dx, int dy) {
        put_pixel(cx + dx, cy + dy, colour);
        put_pixel(cx - dx, cy + dy, colour);
        put_pixel(cx + dx, cy - dy, colour);
        put_pixel(cx - dx, cy - dy, colour);
        put_pixel(cx + dy, cy + dx, colour);
        put_pixel(cx - dy, cy + dx, colour);
        put_pixel(cx + dy, cy - dx, colour);
        put_pixel(cx - dy, cy - dx, colour);
    };
    int x = 0;
    int y = static_cast<int>(radius);
    // decision = 1 - r: the midpoint between the next two candidates lies inside the circle
    // while it is negative.
    int decision = 1 - y;
    plot8(x, y);
    while (x < y) {
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
        plot8(x, y);
    }
    display().screen_changed();
}

void draw_point(int x, int y)
{
    put_pixel(x, y, Frame.colour);
    display().screen_changed();
}

} // namespace orvan::platform
