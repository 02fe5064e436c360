#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/archive_file.h"
#include "data/text_file.h"

namespace invoicedesk {

// Header line 1 of an archive record. `accountNumber` views the archive's
// held bytes: valid until the reader reads on.
struct ArchiveHeaderLine {
    std::string_view accountNumber;
    std::int32_t invoiceNumber = 0;
};

// A number of an item line: the text readNumber took (empty where there was
// nothing to take), the value it gave, and the decimals with which
// formatAmount writes that text (formattedDecimals; NotFormatted where it
// writes it with none), so that a printer of the text need not scan it again.
struct ArchiveNumber {
    std::string_view text;
    double value = 0;
    int formattedDecimals = NotFormatted;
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
//     106);
//   - then a reader either passes over header line 2 (passOverHeaderLineTwo)
//     or reads it (readHeaderLineTwo), both taking it as one reading of it,
//     so that a CR inside one of its fields never splits the record, and
//     reads the record's items (nextItem) or goes on with nextRecord, which
//     passes over them as lines.
// The numbering alone reads otherwise: visitEveryInvoiceNumber.
class ArchiveReader {
public:
    enum class Missing { Fails, IsEmpty };

    // Opens "aa22.yyy" for reading on `archive`. Missing: 2, or, with
    // Missing::IsEmpty, an archive without records (`archive` stays closed).
    explicit ArchiveReader(TextFile& archive, Missing missing = Missing::Fails);

    // False at the end of the file.
    bool nextRecord(ArchiveHeaderLine& line);
    // nextRecord at the record that begins at `start` (at or after the read
    // position), the bytes before it passed over unread: for a reading that
    // knows, from an earlier nextRecord of the same file, where the records
    // it needs begin.
    bool nextRecordAt(std::size_t start, ArchiveHeaderLine& line);
    // Opens the archive again with the read position at `place`
    // (TextFile::openReadAt), the bytes before it never read: for a reading
    // that knows, from an earlier reading of the file as it is now, where a
    // record begins (nextRecord then reads it) or where that reading went on
    // after a header line 1. `place` lies before the file's first byte 26.
    void reopenAt(std::size_t place);
    // The invoice number of every header line 1 of the whole file (nothing
    // where it is not one, never 106), for the numbering of a new invoice:
    // every line that begins with RecordMark, whatever ends the line before
    // it (a CR, an LF alone, a byte 26; TextFile::visitLinesBeginningWith),
    // also those the other readers never reach. Reads from the start of the
    // file; the reader is done afterwards.
    void visitEveryInvoiceNumber(const std::function<void(std::optional<std::int32_t>)>& visit);

    // Header line 2, as readHeaderLineTwo reads it: its fields
    // (HeaderLineTwoFields), each up to its FieldEnd (one holding a CR goes
    // on over the line end, never into a line that begins with RecordMark
    // nor past a byte 26), then the repeated number and the rest of its
    // line. Where it is not one (readHeaderLineTwo would fail), the line
    // alone. Fails nothing.
    void passOverHeaderLineTwo();
    // Header line 2 read into `header`: its fields as the field reader
    // gives them. Where a whole number follows the last field's FieldEnd (up
    // to the next FieldEnd, CR or the end of the file), it is the repeated
    // number and the rest of the line is passed over; otherwise (a salesman typed
    // with byte 250 in it, which older books hold) the salesman runs up to
    // the last FieldEnd before the line end that is followed by a whole
    // number up to that line end, and holds the byte 250. The number is
    // never taken from beyond header line 2: where no FieldEnd is so
    // followed, 106. A line cut off by the end of the file reads as there:
    // the rest of its fields empty, no number needed.
    void readHeaderLineTwo(ArchiveHeader& header);

    // The next item line of the record whose header lines were read, its
    // numbers checked (106). An item line with more than its two FieldEnds
    // (a description typed with byte 250 in it) has its code up to the first
    // and its description, byte 250 and all, up to the last. False when the record has no more (after the
    // item followed by EndMark, whose grand total this call then reads, or
    // where no item line follows: an empty line, a header line 1 or the end
    // of the file).
    bool nextItem(ArchiveItemText& item);
    // nextItem for a reader that learns of a damaged item line as a value:
    // Damaged where nextItem fails with 106, the read position then where
    // that failure stands, and damage() the failure nextItem throws. nextItem
    // is built on it.
    enum class ItemRead { Item, NoMore, Damaged };
    ItemRead readNextItem(ArchiveItemText& item);
    const FileFailure& damage() const { return *damage_; }
    // The grand total after the last item (0 for a record without one).
    double grandTotal() const { return grandTotal_; }

    // The read position, counted from the start of the file.
    std::size_t position() const { return archive_.position(); }
    // Whether the bytes from `from` (inside the record in hand) up to `to`,
    // the read position, hold the start of a line that begins with
    // RecordMark, or a byte 26: a reader that passed over them line by line
    // would have met a header line 1, or the end of the file, among them.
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
    //     a view of the archive's held bytes (the record is held while it
    //     is read), valid until the reader reads on;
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
    // Passes over the lines up to the next header line 1. False at the end
    // of the file.
    bool startNextRecord();
    // Header line 1 at the read position: its account, its number (106
    // where it is none), the rest of its line passed over.
    void readHeaderLineOne(ArchiveHeaderLine& line);
    // The item line at the read position, up to the next line (or its
    // EndMark); NoMore where none follows; Damaged where a number of it is
    // damaged (damage_ then says how).
    ItemRead readItemLine(ArchiveItemText& item);
    // The items start at the read position (header line 2 passed).
    void startItems();
    // The items' reading went on from `from` to the read position: inside
    // held lines (LineSteps) or not.
    void notePassed(std::size_t from, bool insideHeldLines);

    TextFile& archive_;
    bool present_ = true;
    bool itemsDone_ = true;
    bool grandTotalFollows_ = false;
    double grandTotal_ = 0;
    // For the export's questions above.
    std::size_t recordStart_ = 0;
    bool itemRead_ = false;
    bool endMarkRead_ = false;
    bool headerLineTwoEnded_ = false;
    std::optional<FileFailure> damage_;
    // [checkedFrom_, checkedTo_): the bytes of the items so far, read inside
    // held lines, each line beginning with a byte other than RecordMark
    // (else that line ended them), so known to pass over no record start nor
    // a byte 26; NoPlace where a step of them was read otherwise.
    std::size_t checkedFrom_ = TextFile::NoPlace;
    std::size_t checkedTo_ = TextFile::NoPlace;
};

}  // namespace invoicedesk
