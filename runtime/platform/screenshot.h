#pragma once
// Screenshots: the picture of the active screen written as a PNG file (8-bit RGB), from any
// display back end, the stream included, and PNG files read back for comparisons.

#include <cstdint>
#include <string>
#include <vector>

namespace orvan::platform {

// Writes the active screen's picture; false with the reason in error when it fails.
[[nodiscard]] bool write_screenshot(const std::string& path, std::string& error);

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row
};

// Writes an image as a PNG file, whole or not at all (atomic_file.h); false with the reason
// in error when it fails.
[[nodiscard]] bool write_png(const std::string& path, const PngImage& image, std::string& error);

// Reads a PNG file as RGB; false with the reason in error when it cannot.
[[nodiscard]] bool read_png(const std::string& path, PngImage& image, std::string& error);

} // namespace orvan::platform
