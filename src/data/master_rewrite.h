#pragma once

#include <source_location>
#include <string_view>

#include "data/data_files.h"

namespace invoicedesk {

// Puts `content` in the place of the file `master` in one atomic step: a
// staging copy of its own is created with `content`, closed (synced) and
// renamed over the master, whose attributes it keeps. A master not in the
// program's own form (isInOwnForm) is first copied to
// backup/NAME-YYYYMMDD-HHMMSS.yyy (the clock's time; see copyToBackup), which
// is said on standard error, so that nothing the rewrite drops is lost. At no moment is the master
// missing or half written. The master must have been read (and closed) by the
// caller, so that a missing master fails with 2 before anything is written.
// Copies the master file to backup/NAME-YYYYMMDD-HHMMSS.yyy (see
// copyToBackup) and says so on standard error: for a rewrite that would drop
// bytes of it. A failure throws FileFailure naming the backup file.
void backUpBeforeRewrite(DataFiles& files, std::string_view master,
                         std::source_location at = std::source_location::current());

void replaceThroughStaging(DataFiles& files, std::string_view master, std::string_view content,
                           std::source_location at = std::source_location::current());

}  // namespace invoicedesk
