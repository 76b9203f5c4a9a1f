/*
 * Converts between 0xRRGGBB pixels and PNG files through libpng, which is loaded at run time, so a
 * missing library is an ordinary error result. A screenshot is rendered into a PngImage and handed
 * to write_png. Both PNG directions fetch the library first, then hold a PngImageHandle for the
 * length of the call and copy libpng's message out before the handle goes.
 */
#include "screenshot.h"

#include "atomic_file.h"
#include "loaded_library.h"
#include "screen_image.h"

#include <png.h>

#include <array>
#include <cstring>

namespace orvan::platform {
namespace {

// The simplified interface of libpng, loaded at the first PNG file (see loaded_library.h).
struct PngLibrary {
    // The types come from png.h, so calls through these pointers are checked against the real
    // declarations.
    decltype(&::png_image_begin_read_from_file) begin_read_from_file = nullptr;
    decltype(&::png_image_finish_read) finish_read = nullptr;
    decltype(&::png_image_write_to_stdio) write_to_stdio = nullptr;
    decltype(&::png_image_free) free = nullptr;
};

bool load(PngLibrary& png, std::string& why_not)
{
    void* library = open_library("libpng16.so.16", why_not);
    // The chain stops at the first symbol that is missing; the table may then be partly filled and
    // must not be used.
    return library &&
           find_symbol(library, "png_image_begin_read_from_file", png.begin_read_from_file, why_not) &&
           find_symbol(library, "png_image_finish_read", png.finish_read, why_not) &&
           find_symbol(library, "png_image_write_to_stdio", png.write_to_stdio, why_not) &&
           find_symbol(library, "png_image_free", png.free, why_not);
}

// The library, or nullptr with the reason in why_not when it cannot be loaded.
const PngLibrary* load_png_library(std::string& why_not)
{
    static PngLibrary png;
    static std::string failure;
    // Runs once, on the first call. A failure is remembered too, so later calls report the same
    // reason without trying again. The two statics above must come first because load fills them.
    static bool loaded = load(png, failure);
    if (!loaded)
        why_not = failure;
    return loaded ? &png : nullptr;
}

// The simplified libpng interface keeps its state in the image; this frees it however the
// function ends.
class PngImageHandle {
  public:
    explicit PngImageHandle(const PngLibrary& png) : m_png(png)
    {
        // libpng requires the structure to be zeroed and its version set before any call on it.
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngImageHandle() { m_png.free(&m_image); }
    // A copy would share libpng's state with the original, and both destructors would free it.
    PngImageHandle(const PngImageHandle&) = delete;
    PngImageHandle& operator=(const PngImageHandle&) = delete;
    png_image& image() { return m_image; }

  private:
    const PngLibrary& m_png;
    png_image m_image;
};

} // namespace

// The picture must hold width * height pixels, since libpng takes the size from those fields and
// not from the buffer.
bool write_png(const std::string& path, const PngImage& picture, std::string& error)
{
    const PngLibrary* png = load_png_library(error);
    if (!png)
        return false;
    std::size_t count = picture.pixels.size();
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        // Pixel 0x123456 becomes the bytes 0x12, 0x34, 0x56; the casts drop the higher bits.
        rgb[i * 3] = static_cast<std::uint8_t>(picture.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(picture.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(picture.pixels[i]);
    }
    PngImageHandle handle(*png);
    png_image& image = handle.image();
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // Written through a stream of our own: libpng's own file writer removes the file it was
    // given when writing fails, which may be a device or a link.
    AtomicFile file;
    if (!file.open(path, FileKind::Data, error))
        return false;
    // Row stride 0 tells libpng that the rows follow each other without padding.
    if (!png->write_to_stdio(&image, file.stream(), 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    // Reached only after libpng succeeded, so a picture that failed to encode is not committed.
    return file.commit(error);
}

bool write_screenshot(const std::string& path, std::string& error)
{
    ImageSize size = screen_image_size();
    PngImage picture;
    picture.width = size.width;
    picture.height = size.height;
    // Sized for the larger mode first and cut to the real size after drawing: the text screen
    // keeps 256000 of 307200 pixels.
    picture.pixels.resize(static_cast<std::size_t>(MaxImagePixels));
    // Blinking characters are drawn visible, so the picture does not depend on the moment it is
    // taken.
    render_screen(picture.pixels, true);
    picture.pixels.resize(static_cast<std::size_t>(size.width * size.height));
    return write_png(path, picture, error);
}

bool read_png(const std::string& path, PngImage& result, std::string& error)
{
    const PngLibrary* png = load_png_library(error);
    if (!png)
        return false;
    PngImageHandle handle(*png);
    png_image& image = handle.image();
    if (!png->begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Must be set between the two reading calls: it makes libpng convert whatever the file holds
    // to RGB, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // With no background given, libpng blends transparent pixels onto the buffer's contents, here
    // zeros, so they come out over black.
    if (!png->finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    // The result is changed only from here on, so a failed read leaves the caller's image as it
    // was.
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
    for (std::size_t i = 0; i < result.pixels.size(); ++i)
        result.pixels[i] = static_cast<std::uint32_t>(rgb[i * 3]) << 16 |
                           static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return true;
}

} // namespace orvan::platform
