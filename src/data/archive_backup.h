#pragma once

#include <optional>
#include <string>

#include "data/backup_copy.h"
#include "system/clock.h"
#include "system/file_system.h"

namespace invoicedesk {

// The moment a backup is named after (local time).
using BackupTime = LocalTime;

// Copies the archive "aa22.yyy" byte for byte to
// backup/aa22-YYYYMMDD-HHMMSS.yyy (AA22-...YYY for an archive named
// "AA22.YYY") before it is cleared, so that a mistaken
// Yes loses nothing (see copyToBackup: never overwritten, synced, no partial
// copy left behind).
//
// No copy is made, and nothing is touched, when the archive is missing or
// holds nothing but its placeholder ("11", with or without its CR LF).
// Returns the path of the copy, or nullopt when none was needed. Any failed
// operation throws FileFailure; the archive itself is never written here.
std::optional<std::string> backUpArchive(FileSystem& fileSystem, const BackupTime& time);

}  // namespace invoicedesk
