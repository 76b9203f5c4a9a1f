#pragma once
// The framing of the editors' protocols (the language server's and the debug adapter's) on a
// byte stream: each message is a header of "Name: value" lines (Content-Length gives the body's
// size in bytes), an empty line, and the body, one JSON text. Only the frames: the bodies are
// the caller's, so this links without the JSON library.
//
// Both ends work on file descriptors and take up a read or write that a signal cut short again:
// the debug adapter's process has handlers installed without SA_RESTART.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvan::framing {

enum class ReadResult { Message, End, Malformed };

// The largest body taken: a source at the translator's limit, written as JSON with every
// character escaped, stays below it.
inline constexpr std::size_t MaxMessageBytes = std::size_t{512} << 20;

// Reads the messages of one descriptor, buffered; the only reader of it.
class MessageReader {
  public:
    explicit MessageReader(int fd) : m_fd(fd) {}

    // The next message's body. End at the end of the stream before a header; Malformed for a
    // header without a usable Content-Length or a body cut short (the stream cannot be
    // followed after either).
    [[nodiscard]] ReadResult read(std::string& body);

  private:
    bool fill();
    bool header_line(std::string& line);

    int m_fd;
    std::string m_buffer;
    std::size_t m_at = 0;
};

// Writes one message whole; false when it could not be written. Writers on several threads
// hold one lock around it.
bool WriteMessage(int fd, std::string_view body);

} // namespace orvan::framing
