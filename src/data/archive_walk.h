#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

// One item line as scanArchive reads it, in views of the loaded bytes (valid
// while the archive stays open). A number is its text as the number reader
// takes it (at most its first 64 bytes; empty reads as 0), already checked to
// be a number, so that parseNumber gives the value scanArchive reads. The
// code and the description are what the field reader gives.
struct ArchiveItemText {
    std::string_view quantity;
    std::string_view productCode;
    std::string_view description;
    std::string_view unitPrice;
    std::string_view lineAmount;
    std::string_view lineTax;
    std::string_view shipping;
    // True when every number is in the common form: an optional sign, then
    // digits with at most one point, and that between digits (what the
    // writers write). Otherwise a number may be in any form parseNumber reads.
    bool commonForm = false;
};

// What a walk tells about each record, in archive order.
class ArchiveRecordVisitor {
public:
    virtual ~ArchiveRecordVisitor() = default;
    // Header line 1 has been read: true to be given the record's item lines.
    virtual bool wantsItems(const ArchiveRecordStart& start) = 0;
    // One item line of a record whose items were wanted, its numbers checked.
    virtual void item(const ArchiveItemText& item) = 0;
    // The whole record has been walked and checked. False stops the walk
    // with the archive standing at the record's start.
    virtual bool recordDone(const ArchiveRecordStart& start) = 0;
};

// True when the archive is open for reading and holds no byte 26 from its
// read position on.
bool isWalkableArchive(const TextFile& archive);

// Walks the records from the read position of the walkable archive as
// scanArchive reads them: every number scanArchive reads is checked (a number
// that is not one: 106), nothing is kept. The visitor is told of every record
// (and of the item lines of those it asks for); when the walk is not stopped
// the archive stands at its end. A failure comes at the number where
// scanArchive fails, after the visitor was told of everything before it.
void walkArchiveRecords(TextFile& archive, ArchiveRecordVisitor& visitor);

// The instruction sets the walk is compiled for: it uses the widest the
// processor has. They read the same, byte for byte; the tests run each one.
enum class WalkInstructions { Portable, Sse2, Avx2, Avx512 };
std::vector<WalkInstructions> availableWalkInstructions();
void walkArchiveRecords(TextFile& archive, ArchiveRecordVisitor& visitor, WalkInstructions instructions);

// The same walk, told only of each whole record: `visit` returns false to stop.
void walkArchiveRecords(TextFile& archive, const std::function<bool(const ArchiveRecordStart&)>& visit);

}  // namespace invoicedesk
