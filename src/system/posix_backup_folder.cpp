#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "system/file_system.h"
#include "system/posix_error.h"

namespace invoicedesk {
int PosixFileSystem::openDirectory(const std::string& path, FileHandle& handle) {
    // A link in the folder's place is refused (ELOOP); so is a file (ENOTDIR).
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = lastError();
        // With O_DIRECTORY the system says ENOTDIR for a link too.
        struct stat status {};
        if (error == ENOTDIR && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return ELOOP;
        return error;
    }
    handle = FileHandle(*this, fd);
    return 0;
}

int PosixFileSystem::createInDirectory(int directory, const std::string& name, FileHandle& handle) {
    const int fd =
        ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return lastError();
    handle = FileHandle(*this, fd);
    return 0;
}

int PosixFileSystem::removeInDirectory(int directory, const std::string& name) {
    return failed(::unlinkat(directory, name.c_str(), 0));
}

int PosixFileSystem::renameInDirectory(int directory, const std::string& from, const std::string& to) {
    if (::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = lastError();
    // A file system that cannot rename without replacing: a second name made
    // exclusively, then the first removed.
    if (error != EINVAL && error != ENOSYS) return error;
    if (const int linked = failed(::linkat(directory, from.c_str(), directory, to.c_str(), 0))) return linked;
    return ::unlinkat(directory, from.c_str(), 0) == 0 ? 0 : lastError();
}

int PosixFileSystem::listRegularFiles(int directory, std::vector<std::string>& names) {
    names.clear();
    // A descriptor of its own: reading the entries moves its position.
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    DIR* entries = ::fdopendir(fd);
    if (entries == nullptr) {
        const int error = lastError();
        ::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        // Not followed: a link is a link, whatever it points at.
        if (::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode)) names.emplace_back(name);
    }
    ::closedir(entries);
    return error;
}

}  // namespace invoicedesk
