#include "data/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace invoicedesk {
namespace {

// Where the program keeps its record of a file's DOS attributes, as text
// such as "0x21" (read-only and archive).
constexpr const char* AttributeName = "user.DOSATTRIB";
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int AttributeMask = 0xFF;

int lastError() { return errno != 0 ? errno : EIO; }

bool noExtendedAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

int readOnlyFromPermissions(const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0 ? attribute::ReadOnly : attribute::Archive;
}

// Read-only mirrored into the permission bits, so that other tools see it.
// Clearing it gives the owner write permission back.
int mirrorReadOnly(const std::string& path, const struct stat& status, int attributes) {
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = (attributes & attribute::ReadOnly) != 0 ? (mode & ~WriteBits) : (mode | S_IWUSR);
    if (wanted == mode) return 0;
    return ::chmod(path.c_str(), wanted) == 0 ? 0 : lastError();
}

int writeAttributeRecord(const std::string& path, int attributes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", attributes & AttributeMask);
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    if (::setxattr(path.c_str(), AttributeName, text, length, 0) == 0) return 0;
    const int error = lastError();
    return noExtendedAttributes(error) ? 0 : error;
}

}  // namespace

int PosixFileSystem::openRead(const std::string& path, int& handle) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastError();
    handle = fd;
    return 0;
}

int PosixFileSystem::openWrite(const std::string& path, WriteMode mode, int& handle) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::Truncate ? O_TRUNC : O_APPEND);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return lastError();
    handle = fd;
    return 0;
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

int PosixFileSystem::fileSize(int handle, std::size_t& size) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) return lastError();
    size = static_cast<std::size_t>(status.st_size);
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

int PosixFileSystem::sync(int handle) { return ::fsync(handle) == 0 ? 0 : lastError(); }

int PosixFileSystem::close(int handle) {
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(handle) == 0 || errno == EINTR) return 0;
    return lastError();
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
}

int PosixFileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : lastError(); }

int PosixFileSystem::syncDirectory() {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    int error = ::fsync(fd) == 0 ? 0 : lastError();
    // Some file systems cannot sync a directory; their renames are as durable
    // as they get.
    if (error == EINVAL || error == EROFS) error = 0;
    ::close(fd);
    return error;
}

int PosixFileSystem::getAttributes(const std::string& path, int& attributes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return lastError();
    char text[16] = {};
    const ssize_t length = ::getxattr(path.c_str(), AttributeName, text, sizeof text - 1);
    if (length > 0) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 16);
        if (end != text) {
            attributes = static_cast<int>(value) & AttributeMask;
            return 0;
        }
    } else if (length < 0 && errno != ENODATA && !noExtendedAttributes(errno)) {
        return lastError();
    }
    // No record of our own (a file made by another tool, or a file system
    // without extended attributes): read-only from the permission bits.
    attributes = readOnlyFromPermissions(status);
    return 0;
}

int PosixFileSystem::setAttributes(const std::string& path, int attributes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return lastError();
    // Without root, a user attribute can only be set on a writable file:
    // give write permission back first, take it away last.
    const bool readOnly = (attributes & attribute::ReadOnly) != 0;
    if (!readOnly) {
        if (const int error = mirrorReadOnly(path, status, attributes)) return error;
    }
    if (const int error = writeAttributeRecord(path, attributes)) return error;
    if (readOnly) return mirrorReadOnly(path, status, attributes);
    return 0;
}

}  // namespace invoicedesk
