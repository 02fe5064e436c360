/*
 * Sweeps two folders, the current directory and the backup folder, and deletes the staging files
 * found there. Each folder is opened once, and both the listing and the removals go through that
 * handle, so they act on the same folder. Both passes add to one list, which becomes the result
 * and decides whether the directory is synced.
 */
#include "data/staging_cleanup.h"

#include <cstdio>
#include <cstring>

#include "data/backup_copy.h"
#include "data/staged_replacement.h"

namespace invoicedesk {
namespace {

constexpr std::size_t UniqueCharacters = 6;

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void removeIn(FileSystem& fileSystem, const std::string& folderName, std::vector<std::string>& removed) {
    FileHandle folder;
    // A folder that is missing, a link or not a folder holds nothing of ours.
    if (fileSystem.openDirectory(folderName, folder) != 0) return;
    std::vector<std::string> names;
    const int listError = fileSystem.listRegularFiles(folder.id(), names);
    // ENOSYS, a system that offers no such listing, is passed over in silence; other errors are
    // printed, and the loop below still handles whatever names were delivered.
    if (listError != 0 && listError != ENOSYS)
        std::fprintf(stderr, "cannot look for staging files in %s: %s\n", folderName.c_str(),
                     std::strerror(listError));
    for (const std::string& name : names) {
        if (!isStagingFileName(name)) continue;
        const std::string shown = folderName == "." ? name : folderName + "/" + name;
        if (const int error = fileSystem.removeInDirectory(folder.id(), name)) {
            std::fprintf(stderr, "cannot remove the staging file %s left by a run cut short: %s\n",
                         shown.c_str(), std::strerror(error));
            continue;
        }
        removed.push_back(shown);
    }
}

}  // namespace

bool isStagingFileName(std::string_view name) {
    // 7 + 6 = 13 characters in all: "a1.yyy.Xq3k9Z" passes, one character more or less does not.
    if (name.size() != StagingPrefix.size() + UniqueCharacters || !name.starts_with(StagingPrefix))
        return false;
    for (const char c : name.substr(StagingPrefix.size()))
        if (!isLetterOrDigit(c)) return false;
    return true;
}

std::vector<std::string> removeLeftStagingFiles(FileSystem& fileSystem) {
    std::vector<std::string> removed;
    removeIn(fileSystem, ".", removed);
    removeIn(fileSystem, BackupDirectoryName, removed);
    if (!removed.empty()) {
        // What the removals took away must stay away after a crash.
        fileSystem.syncDirectory();
        std::fprintf(stderr, "removed %zu staging file(s) left by a run that was cut short\n",
                     removed.size());
    }
    return removed;
}

}  // namespace invoicedesk
