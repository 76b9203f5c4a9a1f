#pragma once
// Output files that appear whole or not at all. A new file, or one that replaces a regular
// file, is written to a temporary beside its target (a unique name, created exclusively) and
// renamed over the target only once every byte is written, flushed and synced; a failure
// leaves the target as it was and removes the temporary, also when the program ends early
// (an exit handler removes every unfinished temporary).
//
// What the name may be besides a regular file:
// - a symbolic link to a regular file stays a link: the file it names is replaced;
// - a character device, a FIFO or a socket (/dev/stdout, /dev/null, a pipe) is written
//   directly, as it is: renaming over it would replace the device node, and it holds no
//   old contents to keep;
// - a folder, a block device and a link to nothing are refused.
// A replaced file keeps its permissions (and its owner, when the process may give it); a new
// one gets the usual mode of its kind less the umask.

#include <cstdio>
#include <string>
#include <string_view>

namespace orvan::platform {

enum class FileKind {
    Data,       // 0666 less the umask
    Executable, // 0777 less the umask
};

class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile() { abandon(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts writing path. False with the reason in error.
    bool open(const std::string& path, FileKind kind, std::string& error);
    // Where to write while the file is open.
    [[nodiscard]] std::FILE* stream() const { return m_stream; }
    // Flushes, syncs and closes the file, then puts it in place. False with the reason in
    // error; the target is then as it was.
    bool commit(std::string& error);
    // Drops what was written; the target stays as it was.
    void abandon();

  private:
    std::FILE* m_stream = nullptr;
    std::string m_target;
    std::string m_temporary; // empty while writing the target itself
};

// Writes bytes as the whole of the file path. False with the reason in error.
bool write_file_atomically(const std::string& path, std::string_view bytes, FileKind kind,
                           std::string& error);

} // namespace orvan::platform
