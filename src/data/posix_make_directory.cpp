/*
 * Makes a single directory, its mode narrowed by the umask, and returns 0 or an errno value.
 */
#include <sys/stat.h>

#include <cerrno>

#include "data/file_system.h"

namespace invoicedesk {

int PosixFileSystem::makeDirectory(const std::string& path) {
    constexpr mode_t DirectoryMode = 0777;
    if (::mkdir(path.c_str(), DirectoryMode) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace invoicedesk
