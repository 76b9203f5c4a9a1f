#pragma once
// The framing of the editor's protocol on a byte stream: each message is a header of
// "Name: value" lines (Content-Length gives the body's size in bytes), an empty line, and the
// body, one JSON text.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvan::lsp {

enum class ReadResult { Message, End, Malformed };

// The largest body taken: a source at the translator's limit, written as JSON with every
// character escaped, stays below it.
inline constexpr std::size_t MaxMessageBytes = std::size_t{512} << 20;

// Reads the next message's body. End at the end of the stream before a header; Malformed
// for a header without a usable Content-Length or a body cut short (the stream cannot be
// followed after either).
[[nodiscard]] ReadResult ReadMessage(std::FILE* in, std::string& body);

// Writes one message and flushes it; false when it could not be written.
bool WriteMessage(std::FILE* out, std::string_view body);

} // namespace orvan::lsp
