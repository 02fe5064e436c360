#pragma once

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
// folder is made when missing and never followed through a link; the copy is
// created inside it exclusively, so a name already taken gets "-1", "-2", ...
// before the extension and no backup is ever overwritten. The copy
// is synced, and so are its entry in the folder and the folder's entry,
// before this returns. A copy that fails part-way is removed. `path` gets
// "backup/" and the copy's name.
StagingError copyToBackup(FileSystem& fileSystem, const std::string& name, const LocalTime& at,
                          std::string& path);

}  // namespace invoicedesk
