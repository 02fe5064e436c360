#include "system/file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "system/name_case.h"
#include "system/posix_error.h"

namespace invoicedesk {
namespace {

// Where the program keeps its record of a file's DOS attributes, as text
// such as "0x21" (read-only and archive).
constexpr const char* AttributeName = "user.DOSATTRIB";
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int AttributeMask = 0xFF;

bool noExtendedAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

int readOnlyFromPermissions(const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0 ? attribute::ReadOnly : attribute::Archive;
}

// Read-only mirrored into the permission bits, so that other tools see it.
// Clearing it gives the owner write permission back.
int mirrorReadOnly(int fd, const struct stat& status, int attributes) {
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = (attributes & attribute::ReadOnly) != 0 ? (mode & ~WriteBits) : (mode | S_IWUSR);
    if (wanted == mode) return 0;
    return failed(::fchmod(fd, wanted));
}

int writeAttributeRecord(int fd, int attributes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", attributes & AttributeMask);
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    if (::fsetxattr(fd, AttributeName, text, length, 0) == 0) return 0;
    const int error = lastError();
    return noExtendedAttributes(error) ? 0 : error;
}

// Opens a data file by its last name without following a link and without
// blocking on a FIFO, and keeps it only when it is a regular file; the
// descriptor then blocks again as usual. A link or anything else: ELOOP.
int openRegular(const std::string& path, int flags, int& handle, struct stat* status = nullptr) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ENXIO ? ELOOP : lastError();  // ENXIO: a FIFO nobody reads
    struct stat own {};
    struct stat& checked = status != nullptr ? *status : own;
    int error = failed(::fstat(fd, &checked));
    if (error == 0 && !S_ISREG(checked.st_mode)) error = ELOOP;
    if (error == 0) error = failed(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK));
    if (error != 0) {
        ::close(fd);
        return error;
    }
    handle = fd;
    return 0;
}

// A file's status by its descriptor, for the attributes: opened for reading
// where it can be, or only located where it cannot (a file without read
// permission still has attributes).
int openForAttributes(const std::string& path, int& handle, struct stat& status, bool& located) {
    located = false;
    int error = openRegular(path, O_RDONLY, handle, &status);
    if (error != EACCES) return error;
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return lastError();
    error = failed(::fstat(fd, &status));
    if (error == 0 && !S_ISREG(status.st_mode)) error = ELOOP;
    if (error != 0) {
        ::close(fd);
        return error;
    }
    handle = fd;
    located = true;
    return 0;
}

}  // namespace

PosixFileSystem::~PosixFileSystem() {
    if (lockHandle_ >= 0) ::close(lockHandle_);
}

namespace {

// A descriptor of this seam's, made the caller's handle.
int owned(PosixFileSystem& files, int error, int fd, FileHandle& handle) {
    if (error == 0) handle = FileHandle(files, fd);
    return error;
}

}  // namespace

int PosixFileSystem::openRead(const std::string& path, FileHandle& handle) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    int fd = -1;
    const int error = openRegular(found, O_RDONLY, fd);
    return owned(*this, error, fd, handle);
}

int PosixFileSystem::openWrite(const std::string& path, WriteMode mode, FileHandle& handle) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    int fd = -1;
    const int error =
        openRegular(found, O_WRONLY | O_CREAT | (mode == WriteMode::Truncate ? O_TRUNC : O_APPEND), fd);
    return owned(*this, error, fd, handle);
}

int PosixFileSystem::openDestination(const std::string& path, FileHandle& handle) {
    // Neither the open (a FIFO would wait for its reader, a device for the
    // printer) nor the writes block, so that a printer that takes nothing
    // cannot freeze the program.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    return owned(*this, fd < 0 ? lastError() : 0, fd, handle);
}

int PosixFileSystem::createNew(const std::string& path, FileHandle& handle) {
    // Exclusive: a name that exists, a link planted under it included, is never opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return owned(*this, fd < 0 ? lastError() : 0, fd, handle);
}

int PosixFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t count = ::read(handle, buffer, size);
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return 0;
        }
        if (errno != EINTR) return lastError();
    }
}

int PosixFileSystem::seek(int handle, std::size_t offset) {
    if (offset > static_cast<std::size_t>(std::numeric_limits<off_t>::max())) return EINVAL;
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? lastError() : 0;
}

int PosixFileSystem::fileSize(int handle, std::size_t& size) {
    struct stat status {};
    if (const int error = failed(::fstat(handle, &status))) return error;
    size = static_cast<std::size_t>(status.st_size);
    return 0;
}

int PosixFileSystem::linkCount(int handle, std::size_t& links) {
    struct stat status {};
    if (const int error = failed(::fstat(handle, &status))) return error;
    links = static_cast<std::size_t>(status.st_nlink);
    return 0;
}

int PosixFileSystem::write(int handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(handle, data, size);
        if (count < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        if (count == 0) return EIO;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return 0;
}

int PosixFileSystem::writeSome(int handle, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t count = ::write(handle, data, size);
        if (count > 0) {
            written = static_cast<std::size_t>(count);
            return 0;
        }
        if (count == 0) return size == 0 ? 0 : EIO;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? EAGAIN : lastError();
    }
}

int PosixFileSystem::waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) {
    pollfd destination{handle, POLLOUT, 0};
    const int count = ::poll(&destination, 1, static_cast<int>(limit.count()));
    if (count < 0) {
        ready = false;
        return errno == EINTR ? 0 : lastError();
    }
    // An error or a hang-up is ready too: the next write says which.
    ready = count > 0;
    return 0;
}

void PosixFileSystem::waitToReopen(std::chrono::milliseconds limit) {
    // Nothing to wait on but the time.
    ::poll(nullptr, 0, static_cast<int>(limit.count()));
}

int PosixFileSystem::sync(int handle) { return failed(::fsync(handle)); }

int PosixFileSystem::truncate(int handle, std::size_t size) {
    return failed(::ftruncate(handle, static_cast<off_t>(size)));
}

int PosixFileSystem::close(int handle) {
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(handle) == 0 || errno == EINTR) return 0;
    return lastError();
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    std::string source;
    std::string target;
    if (const int error = nameOnDisk(*this, from, source)) return error;
    // Onto the name the file has: a staging copy of "aa22.yyy" replaces "AA22.YYY".
    if (const int error = nameOnDisk(*this, to, target)) return error;
    return failed(::rename(source.c_str(), target.c_str()));
}

int PosixFileSystem::remove(const std::string& path) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    return failed(::unlink(found.c_str()));
}

int PosixFileSystem::syncDirectory() {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    int error = failed(::fsync(fd));
    // Some file systems cannot sync a directory; their renames are as durable
    // as they get.
    if (error == EINVAL || error == EROFS) error = 0;
    ::close(fd);
    return error;
}

int PosixFileSystem::getAttributes(const std::string& path, int& attributes) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    struct stat status {};
    int fd = -1;
    bool located = false;
    if (const int error = openForAttributes(found, fd, status, located)) return error;
    char text[16] = {};
    const ssize_t length = located ? -1 : ::fgetxattr(fd, AttributeName, text, sizeof text - 1);
    const int readError = length < 0 && !located ? errno : 0;
    ::close(fd);
    if (length > 0) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 16);
        if (end != text) {
            attributes = static_cast<int>(value) & AttributeMask;
            return 0;
        }
    } else if (readError != 0 && readError != ENODATA && !noExtendedAttributes(readError)) {
        return readError;
    }
    // No record of our own (a file made by another tool, or a file system
    // without extended attributes): read-only from the permission bits.
    attributes = readOnlyFromPermissions(status);
    return 0;
}

int PosixFileSystem::setAttributes(const std::string& path, int attributes) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    struct stat status {};
    int fd = -1;
    if (const int error = openRegular(found, O_RDONLY, fd, &status)) return error;
    // Without root, a user attribute can only be set on a writable file:
    // give write permission back first, take it away last.
    const bool readOnly = (attributes & attribute::ReadOnly) != 0;
    int error = readOnly ? 0 : mirrorReadOnly(fd, status, attributes);
    if (error == 0) error = writeAttributeRecord(fd, attributes);
    if (error == 0 && readOnly) error = mirrorReadOnly(fd, status, attributes);
    ::close(fd);
    return error;
}

int PosixFileSystem::makeDirectory(const std::string& path) {
    constexpr mode_t DirectoryMode = 0777;
    return failed(::mkdir(path.c_str(), DirectoryMode));
}

}  // namespace invoicedesk
