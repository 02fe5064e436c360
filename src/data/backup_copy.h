#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "data/staged_replacement.h"
#include "system/clock.h"
#include "system/file_system.h"

namespace invoicedesk {

// The folder in the data directory that backup copies go to.
inline constexpr const char* BackupDirectoryName = "backup";

// Copies the data file `name` byte for byte to backup/STEM-YYYYMMDD-HHMMSS.yyy
// (the time `at`), so that nothing is lost without a copy. STEM and the
// extension are those of the name the file has in the folder: "aa22.yyy"
// found as "AA22.YYY" is copied to backup/AA22-YYYYMMDD-HHMMSS.YYY. The
// folder is made when missing and never followed through a link; a "backup"
// that is not a folder fails with code 5. The bytes go to a staging file
// inside it ("a1.yyy." and six random characters, made exclusively), which
// is synced and closed and only then takes its final name, without replacing
// any: a name already taken gets "-1", "-2", ... before the extension, so no
// backup is ever overwritten, and a copy cut short (killed) is only ever a
// staging file, which the next start removes. The folder is synced, and so
// is its entry in the data directory, before this returns. A copy that fails
// part-way is removed. `path` gets "backup/" and the copy's name. A failure
// names the backup file (StagingError::file).
StagingError copyToBackup(FileSystem& fileSystem, const std::string& name, const LocalTime& at,
                          std::string& path);

// Throws the FileFailure of a failed copyToBackup: the backup file, the
// operation and the system's reason.
[[noreturn]] void failBackup(const StagingError& failure,
                             std::source_location at = std::source_location::current());

}  // namespace invoicedesk
