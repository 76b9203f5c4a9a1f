#pragma once
// The drawing operations of the graphics screen, each in the current drawing colour and
// clipped at the frame's edges pixel by pixel, so a clipped shape keeps exactly the pixels
// it has on a larger screen.

namespace orvan::platform {

// Bresenham's line between the two points, both included. The pixels do not depend on the
// order of the points: a line steps along its longer axis from its left end (or its top end
// when it is steeper than 45 degrees), and where the ideal line passes exactly half way
// between two pixels the one nearer that start is taken.
void draw_line(int x1, int y1, int x2, int y2);

// The outline of the rectangle with the two opposite corners, one pixel wide.
void draw_rectangle(int x1, int y1, int x2, int y2);

// The outline of the circle by the midpoint algorithm; radius 0 sets the centre pixel.
void draw_circle(int x, int y, unsigned radius);

// One pixel.
void draw_point(int x, int y);

} // namespace orvan::platform
