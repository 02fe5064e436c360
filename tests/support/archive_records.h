#pragma once

#include <vector>

#include "data/archive_file.h"

// Whole records put into and taken out of "aa22.yyy" in one call, for tests
// that set up an archive or look at all of it. The commands append in the
// print's three steps and read through their own readers (data/archive_file.h).
namespace invoicedesk {

// openArchiveForAppend, finishArchiveRecord and endArchiveAppend in a row.
void appendArchiveRecord(DataFiles& files, const ArchiveRecord& record);

// Every record, in file order, read whole (scanArchive). Missing: 2; a number
// that is not one: 106.
std::vector<ArchiveRecord> readArchiveRecords(TextFile& archive);

}  // namespace invoicedesk
