#pragma once

#include <optional>
#include <string>

#include "data/clock.h"
#include "data/file_system.h"

namespace invoicedesk {

// The moment a backup is named after (local time).
struct BackupTime {
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

BackupTime currentLocalTime();

inline constexpr const char* BackupDirectoryName = "backup";

// Copies the archive "aa22.yyy" byte for byte to
// backup/aa22-YYYYMMDD-HHMMSS.yyy before it is cleared, so that a mistaken
// Yes loses nothing. The folder is made when missing; a name already taken
// gets "-1", "-2", ... before ".yyy", so no backup is ever overwritten. The
// copy is synced to disk (and its folder entry) before this returns.
//
// No copy is made, and nothing is touched, when the archive is missing or
// holds nothing but its placeholder line and line ends. Returns the path of
// the copy, or nullopt when none was needed. Any failed operation throws
// FileFailure; the archive itself is never written here.
std::optional<std::string> backUpArchive(FileSystem& fileSystem, const BackupTime& time);

}  // namespace invoicedesk
