// libFuzzer target for the terminal key decoder. The input's first byte chooses where the
// rest is cut into reads (as a terminal's bytes arrive in pieces); the pieces are fed in
// order, then the decoder gives up what waits. No crash, nothing left pending after the flush,
// and every extended key is followed by its scan code. The cursor report search runs on the
// same bytes.

#include "runtime/platform/key_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

class CollectingSink final : public orvan::platform::KeySink {
  public:
    void key(std::uint8_t code) override { codes.push_back(code); }
    std::vector<std::uint8_t> codes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return -1;
    std::size_t piece = static_cast<std::size_t>(data[0] % 16) + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    orvan::platform::KeyDecoder decoder;
    CollectingSink sink;
    while (!bytes.empty()) {
        std::size_t n = piece < bytes.size() ? piece : bytes.size();
        decoder.feed(bytes.substr(0, n), sink);
        bytes.remove_prefix(n);
    }
    decoder.flush(sink);
    if (decoder.pending())
        std::abort();
    // A key code 0 announces an extended key: its scan code follows it.
    if (!sink.codes.empty() && sink.codes.back() == 0)
        std::abort();

    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t before = input.size();
    int row = 0;
    int column = 0;
    if (orvan::platform::take_cursor_report(input, row, column) && input.size() >= before)
        std::abort(); // a report was found but nothing taken out
    return 0;
}
