#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/archive_file.h"

namespace invoicedesk {

// Everything the export reads of the archive "aa22.yyy", and the only file
// of the export that knows how its records are laid out.
//
// The records come in file order, each read as the program reads a record
// for the view (header line 1, header line 2, the item lines), each one on
// its own: a damaged record is given with the reason and the reading goes on
// at the next line that starts a record, so one bad record never hides the
// others. Reading stops at a byte 26, as the program's readers do.

// One item line, its texts viewing the loaded archive (valid while the
// source lives). Every number is given as its text as stored, checked to be
// a number; the line amount and tax, which invoices add up, as their values
// too. The code is as stored without the blank the layout puts before it.
struct SourceItem {
    std::string_view quantity;
    std::string_view productCode;
    std::string_view description;
    std::string_view unitPrice;
    std::string_view lineAmountText;
    std::string_view lineTaxText;
    std::string_view shipping;
    double lineAmount = 0;
    double lineTax = 0;
};

struct SourceRecord {
    // 1, 2, ...: the record's place among the archive's records, damaged
    // ones counted.
    std::size_t ordinal = 0;
    // The byte offset of its RecordMark.
    std::size_t offset = 0;
    // Its bytes from the RecordMark to the end of its last line, without the
    // line end that follows: two copies of one print have the same bytes.
    // Views the loaded archive: valid while the source lives.
    std::string_view bytes;

    ArchiveHeader header;
    std::vector<SourceItem> items;
    std::string_view grandTotal;  // as stored; empty without items
    // The last item line ended with EndMark and the grand total. A record
    // without items has none.
    bool endedWithEndMark = false;
    // Empty for a record read whole; otherwise why it could not be read, and
    // the header and items are those read before the damage.
    std::string damage;
};

class ArchiveSource {
public:
    // `bytes`: the whole archive as loaded (it must outlive the source).
    explicit ArchiveSource(std::string_view bytes);

    // The next record into `record` (its storage reused); false at the end.
    bool next(SourceRecord& record);

    // The line (1: the placeholder) at which `offset` stands; offsets asked
    // for must not decrease (the lines are counted once, as far as asked).
    std::size_t lineAt(std::size_t offset);

private:
    std::string_view bytes_;  // up to the first byte 26
    std::size_t position_ = 0;
    std::size_t ordinal_ = 0;
    // Lines counted up to `countedTo_`, only as far as a record needs them.
    std::size_t countedTo_ = 0;
    std::size_t linesBefore_ = 0;
};

}  // namespace invoicedesk
