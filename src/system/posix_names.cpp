/*
 * Finds the entries of a path's folder that match its last name in either case, so that nameOnDisk
 * can settle on one name or refuse several.
 */
#include <dirent.h>

#include <cerrno>
#include <memory>

#include "system/file_system.h"
#include "system/name_case.h"
#include "system/posix_error.h"

namespace invoicedesk {

int PosixFileSystem::namesAlike(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    const std::string_view folder = folderOf(path);
    const std::string_view name = lastNameOf(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        ::opendir(folder.empty() ? "." : std::string(folder).c_str()), ::closedir);
    if (!listing) return lastError();
    // A null from readdir means the end or a failure; errno, cleared first, tells which.
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (sameNameButCase(entry->d_name, name)) names.emplace_back(entry->d_name);
    }
    if (errno != 0) return errno;
    sortNamesAlike(names);
    return 0;
}

}  // namespace invoicedesk
