#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "data/archive_file.h"
#include "data/text_file.h"

namespace invoicedesk {

// Readers of the archive that work on its loaded bytes directly, for the
// long scans (the find, the report). They read exactly what scanArchive
// reads, byte for byte, and fail where it fails: same code, file and cause.
// They hold for an archive without a byte 26 from the read position on
// (every archive the program writes); anywhere else scanArchive is the reader.

// Where a record starts (its RecordMark), counted from the read position at
// which the walk began, and what its header line 1 holds. `accountNumber`
// views the loaded bytes: valid while the archive stays open.
struct ArchiveRecordStart {
    std::size_t offset = 0;
    std::string_view accountNumber;
    std::int32_t invoiceNumber = 0;
};

// True when the archive is open for reading and holds no byte 26 from its
// read position on.
bool isWalkableArchive(const TextFile& archive);

// Walks the records from the read position of the walkable archive as
// scanArchive reads them: every number scanArchive reads is checked (a number
// that is not one: 106), nothing else is kept. `visit` is called after each
// whole record; when it returns false the archive stands at that record's
// start, otherwise at the end.
void walkArchiveRecords(TextFile& archive, const std::function<bool(const ArchiveRecordStart&)>& visit);

// Reads the record that starts at `offset` of `walked` (the archive's unread
// bytes when the walk began, a start the walk gave) into `record`, as
// scanArchive reads it, reusing the record's storage. The walk checked its
// numbers; one that is not a number all the same fails as in the walk.
void readArchiveRecordAt(const TextFile& archive, std::string_view walked, std::size_t offset,
                         ArchiveRecord& record);

}  // namespace invoicedesk
