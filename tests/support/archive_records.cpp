/*
 * Wraps the archive's own append steps and its scanner in single calls, so records are written and
 * read by the code the archive module provides.
 */
#include "support/archive_records.h"

namespace invoicedesk {

void appendArchiveRecord(DataFiles& files, const ArchiveRecord& record) {
    openArchiveForAppend(files);
    finishArchiveRecord(files, record);
    endArchiveAppend(files);
}

std::vector<ArchiveRecord> readArchiveRecords(TextFile& archive) {
    std::vector<ArchiveRecord> records;
    scanArchive(archive, [&](ArchiveRecord&& record) {
        records.push_back(std::move(record));
        return true;
    });
    return records;
}

}  // namespace invoicedesk
