#pragma once
// How the stream display writes and reads the characters above 127: as UTF-8, the text of
// Linux pipes and files (the default, whatever the locale), or as the code page 437 bytes
// themselves, as the program has them.

#include <string_view>

namespace orvan::platform {

enum class StreamEncoding { Automatic, Utf8, CodePage437 };

// Parses "utf-8", "utf8" or "cp437" (any case); false for anything else.
[[nodiscard]] bool parse_stream_encoding(std::string_view text, StreamEncoding& encoding);

// The requested encoding, else the one ORVAN_ENCODING names, else UTF-8. An ORVAN_ENCODING
// that names none says so on standard error.
[[nodiscard]] StreamEncoding choose_stream_encoding(StreamEncoding requested);

} // namespace orvan::platform
