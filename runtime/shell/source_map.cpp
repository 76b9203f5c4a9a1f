/*
 * Packs a program's statements and their lines into bytes that sit at the end of an executable,
 * and finds them again from there. The encoder writes a payload, then a trailer holding the
 * payload's size and a marker. Both loaders check that trailer first, step back by the size and
 * hand the payload to one decoder, which fills the table kept here and registers the look-up over
 * it.
 */
#include "source_map.h"

#include "../base/executing_place.h"

#include <algorithm>
#include <cstdio>

namespace orvan {
namespace {

constexpr std::string_view Marker = "orvan-sourcemap\n";
constexpr std::size_t TrailerSize = 8 + Marker.size();
static_assert(Marker.size() == 16);

void put_u64(std::string& out, std::uint64_t value)
{
    // Least significant byte first, whatever the machine's own order: 300 goes out as 2C 01 and
    // six zeros.
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t get_u64(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

// Not constinit: std::string and std::unordered_map have no constant initialisers here.
// The statements by their text, each with its first line: sorted by text, then line.
struct Mapped {
    std::string text;
    std::int32_t line;
};
std::string source_name;
std::vector<Mapped> first_lines;

std::int32_t resolve(std::string_view statement)
{
    // Lands on the lowest line among equal texts; 0 stands for a text that is not in the map.
    auto found = std::lower_bound(first_lines.begin(), first_lines.end(), statement,
                                  [](const Mapped& m, std::string_view text) { return m.text < text; });
    return found == first_lines.end() || found->text != statement ? 0 : found->line;
}

// The payload's entries: a 4-byte line, a 1-byte length and the text, each.
bool decode(std::string_view payload)
{
    if (payload.size() < 8)
        return false;
    std::uint64_t name_size = get_u64(payload);
    // Compared by subtraction, since 8 + name_size could wrap for a huge size.
    if (name_size > payload.size() - 8)
        return false;
    std::string name(payload.substr(8, static_cast<std::size_t>(name_size)));
    std::vector<Mapped> lines;
    for (std::size_t at = 8 + static_cast<std::size_t>(name_size); at < payload.size();) {
        if (payload.size() - at < 5)
            return false;
        std::uint32_t line = 0;
        for (int i = 3; i >= 0; --i)
            line = (line << 8) | static_cast<unsigned char>(payload[at + static_cast<std::size_t>(i)]);
        std::size_t length = static_cast<unsigned char>(payload[at + 4]);
        at += 5;
        if (payload.size() - at < length)
            return false;
        lines.push_back({std::string(payload.substr(at, length)), static_cast<std::int32_t>(line)});
        at += length;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Mapped& a, const Mapped& b) {
        return a.text < b.text || (a.text == b.text && a.line < b.line);
    });
    // Replaced only once the whole payload has been read, so one refused halfway leaves the
    // earlier map in use.
    source_name = std::move(name);
    first_lines = std::move(lines);
    SetProgramSourceName(source_name);
    SetSourceLineResolver(resolve);
    return true;
}

} // namespace

std::string EncodeSourceMap(std::string_view name, const std::vector<SourceMapEntry>& entries)
{
    std::string payload;
    put_u64(payload, name.size());
    payload += name;
    for (const SourceMapEntry& entry : entries) {
        auto line = static_cast<std::uint32_t>(entry.line);
        for (int i = 0; i < 4; ++i)
            payload.push_back(static_cast<char>((line >> (8 * i)) & 0xFF));
        // Cut so that the length fits its single byte.
        std::string_view text = std::string_view(entry.text).substr(0, 255);
        payload.push_back(static_cast<char>(text.size()));
        payload += text;
    }
    std::string bytes = payload;
    put_u64(bytes, payload.size());
    bytes += Marker;
    return bytes;
}

bool LoadSourceMapFrom(std::string_view file)
{
    if (file.size() < TrailerSize || file.substr(file.size() - Marker.size()) != Marker)
        return false;
    std::uint64_t size = get_u64(file.substr(file.size() - TrailerSize, 8));
    if (size > file.size() - TrailerSize)
        return false;
    auto length = static_cast<std::size_t>(size); // within the file, checked above
    // In a file of 1000 bytes with a payload of 100, the payload begins at 1000 - 24 - 100 = 876.
    return decode(file.substr(file.size() - TrailerSize - length, length));
}

bool LoadSourceMap()
{
    std::FILE* file = std::fopen("/proc/self/exe", "rb");
    if (!file)
        return false;
    // Only the trailer is read first: an executable without a map costs one small read.
    std::string trailer(TrailerSize, '\0');
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    // The cast keeps the comparison signed: the -1 of a failed seek would otherwise become a huge
    // unsigned number and pass.
    bool found = size >= static_cast<long>(TrailerSize) &&
                 std::fseek(file, size - static_cast<long>(TrailerSize), SEEK_SET) == 0 &&
                 std::fread(trailer.data(), 1, TrailerSize, file) == TrailerSize &&
                 std::string_view(trailer).substr(8) == Marker;
    std::string map;
    if (found) {
        std::uint64_t payload = get_u64(trailer);
        // Bounds the size before memory is taken for it; the subtraction cannot wrap, as found
        // means the file holds a whole trailer.
        found = payload <= static_cast<std::uint64_t>(size) - TrailerSize;
        if (found) {
            map.resize(static_cast<std::size_t>(payload));
            found = std::fseek(file, size - static_cast<long>(TrailerSize + payload), SEEK_SET) == 0 &&
                    std::fread(map.data(), 1, map.size(), file) == map.size();
        }
    }
    std::fclose(file);
    return found && decode(map);
}

} // namespace orvan
