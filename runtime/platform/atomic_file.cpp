#include "atomic_file.h"

#include "../base/program_exit.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

// The temporaries being written, so that a program ending before their commit (a run-time
// error, END in the middle of the translation) removes them. A few are ever open at once.
constinit std::array<std::string*, 8> unfinished{};

void remember(std::string* temporary)
{
    for (std::string*& slot : unfinished)
        if (!slot) {
            slot = temporary;
            return;
        }
}

void forget(const std::string* temporary)
{
    for (std::string*& slot : unfinished)
        if (slot == temporary)
            slot = nullptr;
}

void remove_unfinished()
{
    for (std::string*& slot : unfinished)
        if (slot) {
            unlink(slot->c_str());
            slot->clear();
            slot = nullptr;
        }
}

mode_t new_file_mode(FileKind kind)
{
    mode_t mask = umask(0);
    umask(mask);
    return (kind == FileKind::Executable ? 0777 : 0666) & ~mask;
}

std::string reason(int error)
{
    return std::strerror(error);
}

// Syncs the folder so that the rename itself survives a crash; some file systems cannot,
// which loses nothing that was promised.
void sync_folder_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

} // namespace

bool AtomicFile::open(const std::string& path, FileKind kind, std::string& error)
{
    abandon();
    struct stat existing;
    bool replacing = false;
    if (stat(path.c_str(), &existing) == 0) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode) || S_ISSOCK(existing.st_mode)) {
            int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            m_stream = fd >= 0 ? fdopen(fd, "wb") : nullptr;
            if (!m_stream) {
                error = reason(errno);
                if (fd >= 0)
                    close(fd);
                return false;
            }
            m_target = path;
            return true;
        }
        if (S_ISDIR(existing.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            error = "not a regular file, a character device or a FIFO";
            return false;
        }
        // The real file, so that a link stays a link and the temporary lies on the file's own
        // file system, where the rename can be atomic.
        char* real = realpath(path.c_str(), nullptr);
        if (!real) {
            error = reason(errno);
            return false;
        }
        m_target = real;
        std::free(real);
        replacing = true;
    } else {
        int missing = errno;
        struct stat link;
        if (missing == ENOENT && lstat(path.c_str(), &link) == 0) {
            error = "a symbolic link to a file that does not exist";
            return false;
        }
        m_target = path;
    }

    m_temporary = m_target + ".XXXXXX";
    int fd = mkostemp(m_temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reason(errno);
        m_temporary.clear();
        return false;
    }
    remember(&m_temporary);
    AddExitHandler(remove_unfinished);
    if (replacing) {
        // Only a privileged process can give the file away; the others keep it as theirs.
        (void)fchown(fd, existing.st_uid, existing.st_gid);
    }
    mode_t mode = replacing ? existing.st_mode & 0777 : new_file_mode(kind);
    m_stream = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!m_stream) {
        error = reason(errno);
        close(fd);
        abandon();
        return false;
    }
    return true;
}

bool AtomicFile::commit(std::string& error)
{
    if (!m_stream) {
        error = reason(EBADF);
        return false;
    }
    bool direct = m_temporary.empty();
    int failure = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        failure = errno ? errno : EIO;
    // A device or a pipe has nothing to sync.
    if (failure == 0 && !direct && fsync(fileno(m_stream)) != 0)
        failure = errno;
    if (std::fclose(m_stream) != 0 && failure == 0)
        failure = errno;
    m_stream = nullptr;
    if (failure == 0 && !direct && std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        error = reason(failure);
        abandon();
        return false;
    }
    if (!direct) {
        forget(&m_temporary);
        m_temporary.clear();
        sync_folder_of(m_target);
    }
    return true;
}

void AtomicFile::abandon()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        forget(&m_temporary);
        m_temporary.clear();
    }
}

bool write_file_atomically(const std::string& path, std::string_view bytes, FileKind kind, std::string& error)
{
    AtomicFile file;
    if (!file.open(path, kind, error))
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        error = reason(errno ? errno : EIO);
        return false;
    }
    return file.commit(error);
}

} // namespace orvan::platform
