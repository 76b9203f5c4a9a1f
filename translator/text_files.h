#pragma once
// Text files of the translator: sources and the template read line by line, their lines
// counted, and file names found as on DOS. A line ends at CR LF, at CR or at LF, so sources
// written on any system read alike. A line is at most 255 characters: the rest of a longer
// line is skipped.

#include "runtime/base/short_text.h"
#include "source_characters.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {

// The largest source the translator takes, in counted lines.
inline constexpr std::int32_t MaxSourceLines = 157777;
// The most bytes a source may have: that many lines of 255 characters, each ended by CR LF.
// Longer lines are cut when read, so a source beyond this is no program the limit allows.
inline constexpr std::int64_t MaxSourceBytes = std::int64_t{MaxSourceLines} * (ShortText::Capacity + 2);

enum class SourceStatus {
    Read,
    Unreadable, // missing, unreadable, a folder, or no regular file (a device, a FIFO, a socket)
    TooBig,     // more than MaxSourceLines lines or MaxSourceBytes bytes
};

// Reads a whole source into text, as a stream that stops at the limits: at most MaxSourceBytes
// bytes are read, and no line beyond MaxSourceLines is kept (the rest is only counted, for the
// message). Sources are read only from regular files. The text read is the program's text in
// code page 437 (DecodeSource); the characters it read as "?" go to missing when it is given.
// The reason in error when not Read.
[[nodiscard]] SourceStatus ReadSource(const std::string& path, std::string& text, std::string& error,
                                      std::vector<MissingCharacter>* missing = nullptr);

// Reads a whole source from standard input within the same limits, whatever it is (a pipe, a
// terminal, a file). The reason in error when not Read.
[[nodiscard]] SourceStatus ReadStandardInput(std::string& text, std::string& error,
                                             std::vector<MissingCharacter>* missing = nullptr);

// Where a source is named, "-" stands for standard input; messages call it "<stdin>".
inline constexpr std::string_view StandardInputName = "-";
// ReadStandardInput for "-", ReadSource for any other name.
[[nodiscard]] SourceStatus ReadNamedSource(const std::string& name, std::string& text, std::string& error,
                                           std::vector<MissingCharacter>* missing = nullptr);
// The name of a source in messages.
[[nodiscard]] std::string SourceLabel(const std::string& name);

// The message for a source of more than MaxSourceLines lines.
[[nodiscard]] std::string TooManyLinesMessage(std::int32_t lines);

class LineReader {
  public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False (with errno set) when the file cannot be opened.
    bool open(const std::string& path);
    // Reads an open file, which the reader then owns.
    void adopt(std::FILE* file);
    // Reads the next line into line; at the end of the file the line is empty. False when
    // reading failed.
    bool read_line(ShortText& line);
    [[nodiscard]] bool at_end() const { return m_ended && m_at == m_end; }
    void close();

  private:
    int next_byte();

    std::FILE* m_file = nullptr;
    // Only the bytes between m_at and m_end are read, so the buffer is not cleared first
    // (clearing 64 KB was a tenth of a one-line program's run).
    std::array<unsigned char, 1 << 16> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
    bool m_failed = false;
};

// The number of lines: the line ends (CR LF, CR or LF) plus 1, so an empty file counts 1 and
// a file whose last line is ended counts one line more than it holds. -1 when the file cannot
// be opened or read (errno tells why).
[[nodiscard]] std::int32_t CountLines(const std::string& path);
// The same count for a text in memory.
[[nodiscard]] std::int32_t CountLinesInText(std::string_view text);

// The name of an existing file as DOS would find it: "\" separates directories too, and a
// name that does not exist as written is matched without regard to case, one directory at a
// time. When no such file exists: the name with its directories matched, or the name as
// written when they do not exist either.
[[nodiscard]] std::string find_file_name(const std::string& name);

// True when both names exist and are the same file.
[[nodiscard]] bool same_file(const std::string& a, const std::string& b);
[[nodiscard]] bool file_exists(const std::string& name);

} // namespace orvan
