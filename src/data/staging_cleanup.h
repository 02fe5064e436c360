#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk {

// Whether `name` is one the program gives its own staging files: "a1.yyy."
// and exactly six letters or digits.
bool isStagingFileName(std::string_view name);

// Removes the staging files a run that was cut short (killed, or a machine
// that went down) left in the books folder (the current directory) and in
// its backup folder: only names isStagingFileName accepts, only regular
// files, never through a link (a "backup" that is a link is not entered).
// To be called holding the books' lock, before anything else is read, so
// that no other run's staging file can be among them. A file that cannot be
// removed is said on standard error and the run goes on. Returns the paths
// removed.
std::vector<std::string> removeLeftStagingFiles(FileSystem& fileSystem);

}  // namespace invoicedesk
