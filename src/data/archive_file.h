#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"
#include "data/kept_archive.h"
#include "data/invoice_files.h"

namespace invoicedesk {

// "aa22.yyy": a placeholder line ("11"), then one record per printed copy:
//   CR LF
//   RecordMark accountNumber FE invoiceNumber CR LF
//   the fields of HeaderLineTwoFields in order, each followed by FE, then
//     invoiceNumber CR LF (header line 2)
//   per item: blank quantity(0) productCode FE description FE unitPrice(2)
//     blank amount(2) blank tax(2) blank shipping(2) blank, then
//     RecordMark RecordMark CR LF when another item follows, or
//     EndMark grandTotal(2) after the last.
struct ArchiveHeader {
    std::string accountNumber;
    // Written at the end of both header lines; read from header line 1, by
    // which the readers find a record (header line 2 must repeat a number).
    std::int32_t invoiceNumber = 0;
    std::string buyerName;
    std::string buyerPoBox;
    std::string buyerAddress;
    std::string buyerCity;
    std::string invoiceDate;
    std::string dateOrdered;
    std::string poNumber;
    std::string terms;
    std::string salesman;
};

// Header line 2's fields, in the order they stand on the line: the one
// description of that line, which the writer (encodeArchiveRecord) and the
// readers (ArchiveReader) go through. A field added here is written and read
// back with the rest. Records written before it hold one field fewer: the
// reader needs a rule for them too (locateHeaderLineTwo in archive_reader.cpp,
// where a line's fields are found), and the tests a record of each kind.
inline constexpr std::array<std::string ArchiveHeader::*, 9> HeaderLineTwoFields = {
    &ArchiveHeader::buyerName, &ArchiveHeader::buyerPoBox,  &ArchiveHeader::buyerAddress,
    &ArchiveHeader::buyerCity, &ArchiveHeader::invoiceDate, &ArchiveHeader::dateOrdered,
    &ArchiveHeader::poNumber,  &ArchiveHeader::terms,       &ArchiveHeader::salesman,
};

struct ArchiveItem {
    double quantity = 0;
    // The code field as it reads back: the blank after the quantity and the
    // code (" ABC"). The writer writes it verbatim after the quantity.
    std::string productCode;
    std::string description;
    double unitPrice = 0;
    double lineAmount = 0;
    double lineTax = 0;
    double shipping = 0;
    // Read back: the record's last item, followed by EndMark (a record cut
    // off before its EndMark has none). The writer puts the EndMark after
    // the last item whatever this says.
    bool followedByEndMark = false;
};

struct ArchiveRecord {
    ArchiveHeader header;
    std::vector<ArchiveItem> items;  // empty: no EndMark, no grand total
    double grandTotal = 0;
};

inline constexpr std::string_view ArchivePlaceholder = "11";

// The bytes of one record, its leading CR LF included.
std::string encodeArchiveRecord(const ArchiveRecord& record);

// The archive item of one stored line of "aa21.yyy": its code with the blank
// before it, as the archive reads it back, and the invoice's shipping.
ArchiveItem archiveItemOf(const InvoiceLineRecord& line, double shipping);
// The other way: an archived code field as "aa21.yyy" held it, without the
// blank the item line puts before it (" ABC" -> "ABC").
std::string_view storedProductCode(std::string_view archivedCode);

// One whole record appended under the attribute protocol (attributes 32, the
// append, attributes read-only and hidden), in three steps, for the print,
// which opens the archive before its item lines (a missing archive fails
// there, with 2), writes the record, collected meanwhile, when they are done,
// and removes the journal after the counter is written. Nothing reaches the
// file before finishArchiveRecord; the record is whole on disk when it
// returns.
// The record is appended in place under the journal "aa22.jnl"
// (data/archive_journal.h): openArchiveForAppend mends a journal an earlier
// append left; finishArchiveRecord makes and syncs the journal, then writes
// and syncs the record; endArchiveAppend removes the journal. A failure cuts
// the archive back to its length before the record.
// An archive holding a byte 26 (at its end, as older books have it, or
// inside) is first copied whole to backup/ (as before any rewrite that drops
// bytes; said on standard error) and rewritten without its byte 26s, in one
// atomic step: the record then lands after every record, and no byte 26 is
// in the archive afterwards. Whether the archive holds a byte 26 is read
// through once a run (kept in DataFiles::archiveFacts while the archive has
// the size the run left it with); each append checks only the bytes it adds.
void openArchiveForAppend(DataFiles& files);
void finishArchiveRecord(DataFiles& files, const ArchiveRecord& record);
void endArchiveAppend(DataFiles& files);

// The readers of the archive, each through ArchiveReader (archive_reader.h)
// and each reading what its command reads. Missing: 2; a number that is not
// one, where it is read: 106.

// Every record in file order, read whole (header line 2 included); `visit`
// returns false to stop. Uses the given file object (left open).
void scanArchive(TextFile& archive, const std::function<bool(ArchiveRecord&&)>& visit);

// Find Invoice: header line 1 of each record until the first whose invoice
// number equals `wantedNumber` as a number, then that record alone, whole.
// With `kept` (the run's KeptArchive), what this run's earlier searches met
// is not read again (see KeptArchive): the record at its kept place, a
// number they did not meet in a whole reading not found without reading,
// else the search goes on where they stopped, keeping what it meets. The
// record and any failure (its code and place) are those of the search from
// the start.
std::optional<ArchiveRecord> findArchivedInvoice(TextFile& archive, double wantedNumber,
                                                 KeptArchive* kept = nullptr);

// The reprint's search for the same record, through `kept` as above: header
// line 1 of each record until the number matches, header line 2 passed over
// as the view reads it, the items. The header holds the account and invoice
// numbers alone.
std::optional<ArchiveRecord> refindArchivedItems(TextFile& archive, double wantedNumber,
                                                 KeptArchive* kept = nullptr);

// The highest invoice number among the header lines 1 of the whole archive,
// for the numbering of a new invoice: every line that begins with RecordMark,
// after a CR, an LF alone or a byte 26 (ArchiveReader::visitEveryInvoiceNumber),
// so that no number any record carries is handed out again; a number that is
// not one is passed over (never 106), and a missing archive holds none. Nothing when no record
// carries a number. Uses the given file object and closes it; no file is
// written and no attribute changed. With `kept`, the number it keeps for an
// archive of the size found is taken without reading further, and what a
// reading gives is kept.
std::optional<std::int32_t> highestArchivedInvoiceNumber(TextFile& archive, KeptArchive* kept = nullptr);

// Empties the archive to the placeholder "11" under the attribute protocol,
// atomically (a missing archive is created).
void writeEmptyArchive(DataFiles& files);

}  // namespace invoicedesk
