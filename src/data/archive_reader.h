#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/archive_file.h"
#include "data/text_file.h"

namespace invoicedesk {

// Header line 1 of an archive record. `accountNumber` views the loaded bytes
// (or the reader's own copy): valid until the reader reads on.
struct ArchiveHeaderLine {
    std::string_view accountNumber;
    std::int32_t invoiceNumber = 0;
};

// A number of an item line: the text readNumber took (empty where there was
// nothing to take) and the value it gave.
struct ArchiveNumber {
    std::string_view text;
    double value = 0;
};

// One item line as the number and field readers take it, in views valid until
// the reader reads the next item line.
struct ArchiveItemText {
    ArchiveNumber quantity;
    std::string_view productCode;
    std::string_view description;
    ArchiveNumber unitPrice;
    ArchiveNumber lineAmount;
    ArchiveNumber lineTax;
    ArchiveNumber shipping;
    // The record's last item: the one followed by EndMark. A record cut off
    // before its EndMark has none.
    bool followedByEndMark = false;
};

// The one reader of "aa22.yyy": every command reads the archive through it,
// line by line with the byte rules of the archive's file object, and reads
// only the lines it needs.
//   - nextRecord passes over every line that does not begin with RecordMark
//     and reads header line 1 of the next record (a number that is not one:
//     106); nextRecordNumber does the same for a reader that passes over a
//     damaged number;
//   - then a reader either drops header line 2 (skipLine) or reads it
//     (readHeaderLineTwo), and reads the record's items (nextItem) or goes on
//     with nextRecord, which passes over them as lines.
class ArchiveReader {
public:
    enum class Missing { Fails, IsEmpty };

    // Opens "aa22.yyy" for reading on `archive`. Missing: 2, or, with
    // Missing::IsEmpty, an archive without records (`archive` stays closed).
    explicit ArchiveReader(TextFile& archive, Missing missing = Missing::Fails);

    // False at the end of the file.
    bool nextRecord(ArchiveHeaderLine& line);
    // nextRecord for a reader that passes over a damaged header line 1: its
    // invoice number where it is one, nothing where nextRecord would fail
    // with 106. False at the end of the file. The record's other lines are
    // read as after nextRecord.
    bool nextRecordNumber(std::optional<std::int32_t>& invoiceNumber);

    // Header line 2, read and dropped.
    void skipLine();
    // Header line 2 read into `header`: nine fields and the repeated number
    // (which must be one). A line with more FieldEnds than that (a salesman
    // typed with byte 250 in it, which older books hold) reads the first
    // eight fields as usual, the salesman up to the line's last FieldEnd and
    // the number after it.
    void readHeaderLineTwo(ArchiveHeader& header);

    // The next item line of the record whose header lines were read, its
    // numbers checked (106): false when the record has no more (after the
    // item followed by EndMark, whose grand total this call then reads, or
    // where no item line follows: an empty line, a header line 1 or the end
    // of the file).
    bool nextItem(ArchiveItemText& item);
    // The grand total after the last item (0 for a record without one).
    double grandTotal() const { return grandTotal_; }

    // The read position, counted from the start of the file.
    std::size_t position() const { return archive_.position(); }
    // Whether the bytes from `from` up to `to` (positions the reader has
    // passed) hold the start of a line that begins with RecordMark, or a byte
    // 26: a reader that passed over them line by line would have met a
    // header line 1, or the end of the file, among them.
    bool passesOverARecordStart(std::size_t from, std::size_t to) const;

    // The items and the grand total, as values, into `record`.
    void readItems(ArchiveRecord& record);
    // The whole record after its header line 1: header line 2, the items.
    void readRestOfRecord(ArchiveRecord& record);

    // For a reader that reads every record whole and goes on after a damaged
    // one (the export):
    //   - where the current record's RecordMark stands;
    std::size_t recordStart() const { return recordStart_; }
    //   - its bytes from there up to the read position, without the line end
    //     the reading stopped after (two copies of one print have the same);
    //     a view of the loaded bytes, valid until the file is next opened;
    std::string_view recordBytes() const;
    //   - after nextItem gave false, whether the record ended as one is
    //     written: its last item with EndMark and the grand total, or, with
    //     no items, header line 2 (read by readHeaderLineTwo) with its line
    //     end. A record cut off by the end of the file has not;
    bool recordComplete() const;
    //   - goes back to the line after the record's header line 1, as if the
    //     rest of the record had been passed over line by line: nextRecord
    //     then reads the first header line 1 after it. For a reading that
    //     failed, or that ran on into the lines of the next record
    //     (passesOverARecordStart from recordStart).
    void passOverRecord();

private:
    // Passes over the lines up to the next header line 1 and reads it up to
    // its invoice number. False at the end of the file.
    bool startNextRecord(std::string_view& accountNumber);
    // The rest of header line 1, after its number.
    void finishHeaderLineOne();
    bool itemLineFollows();

    TextFile& archive_;
    bool present_ = true;
    bool itemsDone_ = true;
    bool grandTotalFollows_ = false;
    bool hadEndOfFileByte_ = false;
    double grandTotal_ = 0;
    // For the export's questions above.
    std::size_t recordStart_ = 0;
    bool itemRead_ = false;
    bool endMarkRead_ = false;
    bool headerLineTwoEnded_ = false;
    // The copies of fields that could not be viewed in place.
    std::string accountCopy_;
    std::string codeCopy_;
    std::string descriptionCopy_;
};

}  // namespace invoicedesk
