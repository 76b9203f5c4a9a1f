#include "embedded_program.h"

#include "runtime/platform/atomic_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace orvan {
namespace {

constexpr std::string_view Marker = "orvan-program-1\n";
constexpr std::size_t TrailerSize = 8 + 16;
static_assert(Marker.size() == 16);

void put_u64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::uint64_t get_u64(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

struct Layout {
    std::uint64_t runner_size = 0;
    std::uint64_t payload_size = 0;
    bool carries = false;
};

// Where the runner ends in an executable file, and whether a payload follows it.
bool read_layout(std::FILE* file, Layout& layout)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file);
    if (size < 0)
        return false;
    layout = Layout{static_cast<std::uint64_t>(size), 0, false};
    if (static_cast<std::uint64_t>(size) < TrailerSize)
        return true;
    std::array<unsigned char, TrailerSize> trailer{};
    if (std::fseek(file, size - static_cast<long>(TrailerSize), SEEK_SET) != 0 ||
        std::fread(trailer.data(), 1, trailer.size(), file) != trailer.size())
        return false;
    if (std::memcmp(trailer.data() + 8, Marker.data(), Marker.size()) != 0)
        return true;
    std::uint64_t payload = get_u64(trailer.data());
    if (payload > static_cast<std::uint64_t>(size) - TrailerSize)
        return true;
    layout.payload_size = payload;
    layout.runner_size = static_cast<std::uint64_t>(size) - TrailerSize - payload;
    layout.carries = true;
    return true;
}

} // namespace

bool FindEmbeddedProgram(EmbeddedProgram& program)
{
    std::FILE* file = std::fopen("/proc/self/exe", "rb");
    if (!file)
        return false;
    Layout layout;
    bool found = read_layout(file, layout) && layout.carries;
    std::string payload;
    if (found) {
        payload.resize(layout.payload_size);
        found = std::fseek(file, static_cast<long>(layout.runner_size), SEEK_SET) == 0 &&
                std::fread(payload.data(), 1, payload.size(), file) == payload.size();
    }
    std::fclose(file);
    if (!found || payload.size() < 8)
        return false;
    std::uint64_t name_size = get_u64(reinterpret_cast<const unsigned char*>(payload.data()));
    if (name_size > payload.size() - 8)
        return false;
    program.name = payload.substr(8, name_size);
    program.source = payload.substr(8 + name_size);
    return true;
}

bool WriteEmbeddedExecutable(const std::string& runner_path, const std::string& output,
                             const EmbeddedProgram& program, std::string& error)
{
    std::FILE* runner = std::fopen(runner_path.c_str(), "rb");
    if (!runner) {
        error = "cannot read the runner " + runner_path + ": " + std::strerror(errno);
        return false;
    }
    Layout layout;
    if (!read_layout(runner, layout) || std::fseek(runner, 0, SEEK_SET) != 0) {
        error = "cannot read the runner " + runner_path + ": " + std::strerror(errno);
        std::fclose(runner);
        return false;
    }

    platform::AtomicFile out;
    if (!out.open(output, platform::FileKind::Executable, error)) {
        error = "cannot create " + output + ": " + error;
        std::fclose(runner);
        return false;
    }
    bool ok = true;
    std::array<char, 1 << 16> buffer;
    std::uint64_t left = layout.runner_size;
    while (ok && left > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        std::size_t got = std::fread(buffer.data(), 1, want, runner);
        ok = got == want && std::fwrite(buffer.data(), 1, got, out.stream()) == got;
        left -= got;
    }
    std::fclose(runner);

    std::string payload;
    put_u64(payload, program.name.size());
    payload += program.name;
    payload += program.source;
    std::string trailer;
    put_u64(trailer, payload.size());
    trailer += Marker;
    ok = ok && std::fwrite(payload.data(), 1, payload.size(), out.stream()) == payload.size() &&
         std::fwrite(trailer.data(), 1, trailer.size(), out.stream()) == trailer.size();
    std::string reason = ok ? std::string() : std::strerror(errno);
    if (ok && !out.commit(reason))
        ok = false;
    if (!ok)
        error = "cannot write " + output + ": " + reason;
    return ok;
}

} // namespace orvan
