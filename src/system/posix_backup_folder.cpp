#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_system.h"

namespace invoicedesk {
namespace {

int lastError() { return errno != 0 ? errno : EIO; }

}  // namespace

int PosixFileSystem::openDirectory(const std::string& path, int& handle) {
    // A link in the folder's place is refused (ELOOP); so is a file (ENOTDIR).
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = lastError();
        // With O_DIRECTORY the system says ENOTDIR for a link too.
        struct stat status {};
        if (error == ENOTDIR && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return ELOOP;
        return error;
    }
    handle = fd;
    return 0;
}

int PosixFileSystem::createInDirectory(int directory, const std::string& name, int& handle) {
    const int fd =
        ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return lastError();
    handle = fd;
    return 0;
}

int PosixFileSystem::removeInDirectory(int directory, const std::string& name) {
    return ::unlinkat(directory, name.c_str(), 0) == 0 ? 0 : lastError();
}

}  // namespace invoicedesk
