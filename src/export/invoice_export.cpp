#include "export/invoice_export.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/marks.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "export/export_tables.h"
#include "export/iso_date.h"
#include "export/utf8_text.h"
#include "system/file_failure.h"
#include "data/invoice_sums.h"

namespace invoicedesk {
namespace {

// The line (1: the placeholder) at which a position of the archive stands, a
// CR ending each line; positions may go back as well as forward.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}

    std::size_t lineAt(std::size_t position) {
        position = std::min(position, bytes_.size());
        const auto crs = [this](std::size_t from, std::size_t to) {
            return static_cast<std::size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                                                       bytes_.begin() + static_cast<std::ptrdiff_t>(to),
                                                       static_cast<char>(CarriageReturn)));
        };
        if (position > countedTo_) {
            linesBefore_ += crs(countedTo_, position);
        } else {
            linesBefore_ -= crs(position, countedTo_);
        }
        countedTo_ = position;
        return linesBefore_ + 1;
    }

private:
    std::string_view bytes_;
    std::size_t countedTo_ = 0;
    std::size_t linesBefore_ = 0;  // CRs before countedTo_
};

// Whether a grand total text is whole as the program writes it: digits, a
// point and two decimals (a minus sign first for a negative one).
bool isWholeGrandTotal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == 0 || point == std::string_view::npos || text.size() - point != 3) return false;
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return c == '.' || (c >= '0' && c <= '9'); }) &&
           std::count(text.begin(), text.end(), '.') == 1;
}

// Where a line begins with RecordMark, after any line end (CR LF, CR alone,
// LF alone) or at the start of the file: every place a record may stand.
std::vector<std::size_t> recordMarksBeginningLines(std::string_view bytes) {
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) != RecordMark) continue;
        const auto before = at == 0 ? CarriageReturn : static_cast<unsigned char>(bytes[at - 1]);
        if (before == CarriageReturn || before == LineFeed) places.push_back(at);
    }
    return places;
}

// One item of the record being read. The number texts view the loaded
// archive; the code and the description are copies (the reader's views of
// them last only until its next item line).
struct Item {
    std::string productCode;
    std::string description;
    ArchiveNumber quantity;
    ArchiveNumber unitPrice;
    ArchiveNumber lineAmount;
    ArchiveNumber lineTax;
    ArchiveNumber shipping;
    bool followedByEndMark = false;
};

// The invoice row waiting for the count of its copies.
struct PendingInvoice {
    std::size_t ordinal = 0;
    ArchiveHeader header;
    std::string invoiceDate;  // ISO 8601, or as stored where it is not a date
    std::string_view bytes;   // the first record's, for the copies that follow
    InvoiceSums sums;
    double grandTotal = 0;
    bool written = false;  // false: outside the date range
};

// The invoices that share a number, for the warning after the last row.
struct NumberUse {
    std::size_t firstBytesHash = 0;
    std::size_t rows = 0;
    bool differs = false;
};

class InvoiceRows {
public:
    InvoiceRows(const ExportOptions& options, CsvWriter& invoices, CsvWriter& lines, ExportMessages& messages)
        : options_(options), invoices_(invoices), lines_(lines), messages_(messages) {
        writeHeader(invoices_, invoicesTable());
        writeHeader(lines_, invoiceLinesTable());
    }

    void read(TextFile& archive) {
        ArchiveReader reader(archive);
        whole_ = archive.unread();  // the whole file: nothing read yet
        LineCounter lines(whole_);
        ArchiveHeaderLine line;
        std::vector<std::size_t> recordsRead;
        for (std::size_t ordinal = 1;; ++ordinal) {
            header_.invoiceNumber = 0;
            std::string damage;
            try {
                if (!reader.nextRecord(line)) break;
                recordsRead.push_back(reader.recordStart());
                readRecord(reader, line);
            } catch (const FileFailure& failure) {
                if (recordsRead.empty() || recordsRead.back() != reader.recordStart())
                    recordsRead.push_back(reader.recordStart());
                damage = "line " + std::to_string(lines.lineAt(reader.position())) + ": ";
                appendUtf8(damage, failure.cause());
            }
            if (damage.empty()) damage = whyNotWhole(reader);
            if (!damage.empty()) {
                // The invoice is named when its number could be read.
                const std::string invoice = header_.invoiceNumber != 0
                                                ? ", invoice " + formatInteger(header_.invoiceNumber)
                                                : std::string();
                messages_.damage(std::string(ArchiveFileName) + " line " +
                                 std::to_string(lines.lineAt(reader.recordStart())) + " (record " +
                                 std::to_string(ordinal) + invoice + "): left out: " + damage);
                reader.passOverRecord();
                flushPending();  // a damaged record breaks a run of copies
                continue;
            }
            takeRecord(ordinal, reader.recordBytes());
        }
        flushPending();
        nameRecordsNotRead(recordsRead);
        for (const std::int32_t number : numberOrder_) {
            const NumberUse& use = numbers_[number];
            if (use.differs)
                messages_.line("invoice " + formatInteger(number) + " appears " + std::to_string(use.rows) +
                               " times with different contents");
        }
    }

private:
    // The record after its header line 1, whole, as the view reads it.
    void readRecord(ArchiveReader& reader, const ArchiveHeaderLine& line) {
        header_.accountNumber.assign(line.accountNumber);
        header_.invoiceNumber = line.invoiceNumber;
        reader.readHeaderLineTwo(header_);
        itemCount_ = 0;
        ArchiveItemText text;
        while (reader.nextItem(text)) {
            if (itemCount_ == items_.size()) items_.emplace_back();
            Item& item = items_[itemCount_++];
            item.productCode.assign(storedProductCode(text.productCode));
            item.description.assign(text.description);
            item.quantity = text.quantity;
            item.unitPrice = text.unitPrice;
            item.lineAmount = text.lineAmount;
            item.lineTax = text.lineTax;
            item.shipping = text.shipping;
            item.followedByEndMark = text.followedByEndMark;
        }
        grandTotal_ = reader.grandTotal();
    }

    // Why a record read without a failure is not whole; empty when it is.
    std::string whyNotWhole(const ArchiveReader& reader) const {
        if (reader.passesOverARecordStart(reader.recordStart(), reader.position()))
            return "read as the program reads it, the record runs on into the lines after it";
        if (!reader.recordComplete())
            return itemCount_ == 0 ? "the record is cut off in its header lines"
                                   : "the record is cut off before its end mark";
        if (itemCount_ > 0 && grandTotalCut(reader)) return "the record is cut off in its grand total";
        return {};
    }

    // A grand total that runs to the end of the file (or to a byte 26) without
    // its two decimals was cut there: its value is not the one printed.
    bool grandTotalCut(const ArchiveReader& reader) const {
        const std::string_view bytes = reader.recordBytes();
        const std::size_t end = reader.recordStart() + bytes.size();
        if (end < whole_.size() && static_cast<unsigned char>(whole_[end]) != EndOfFileByte) return false;
        const std::size_t mark = bytes.rfind(static_cast<char>(EndMark));
        return mark != std::string_view::npos && !isWholeGrandTotal(bytes.substr(mark + 1));
    }

    // Every line that begins with RecordMark but that the program's reading
    // did not take as a record (an archive with LF line ends, a record glued
    // to the line before it) is a record nobody sees: named by its place.
    void nameRecordsNotRead(std::vector<std::size_t> recordsRead) {
        std::sort(recordsRead.begin(), recordsRead.end());
        std::size_t notRead = 0;
        for (const std::size_t place : recordMarksBeginningLines(whole_)) {
            if (std::binary_search(recordsRead.begin(), recordsRead.end(), place)) continue;
            ++notRead;
            messages_.damage(std::string(ArchiveFileName) + " byte offset " + std::to_string(place) +
                             ": a line begins with a RecordMark here, but read as the program reads it no "
                             "record starts here (a line end other than CR LF, or a record glued to the line "
                             "before it): left out");
        }
        if (notRead > 0)
            messages_.line(std::string(ArchiveFileName) + ": " + std::to_string(notRead) +
                           (notRead == 1 ? " line that begins" : " lines that begin") +
                           " with a RecordMark not read as a record");
    }

    void takeRecord(std::size_t ordinal, std::string_view bytes) {
        if (pending_.ordinal != 0 && header_.invoiceNumber == pending_.header.invoiceNumber &&
            bytes == pending_.bytes) {
            ++copies_;
            return;
        }
        flushPending();
        pending_.ordinal = ordinal;
        pending_.bytes = bytes;
        std::swap(pending_.header, header_);
        copies_ = 1;
        const ArchiveHeader& header = pending_.header;
        const std::string ordinalText = std::to_string(ordinal);
        if (const std::optional<CalendarDate> date = parseStoredDate(header.invoiceDate)) {
            pending_.written = inRange(*date);
            if (!pending_.written) return;
            pending_.invoiceDate = isoDateText(*date);
        } else {
            pending_.written = true;
            pending_.invoiceDate = header.invoiceDate;
            messages_.line("invoice " + formatInteger(header.invoiceNumber) + " (record " + ordinalText +
                           "): the invoice date " + ExportMessages::quoted(header.invoiceDate) +
                           " is not a date; kept, as stored");
        }
        noteNumber(header.invoiceNumber, bytes);

        pending_.sums = {};
        pending_.grandTotal = grandTotal_;
        const std::string number = formatInteger(header.invoiceNumber);
        for (std::size_t index = 0; index < itemCount_; ++index) {
            const Item& item = items_[index];
            pending_.sums.addItem(item.lineAmount.value, item.lineTax.value, item.shipping.value,
                                  item.followedByEndMark);
            lines_.plainField(ordinalText);
            lines_.plainField(number);
            countField(lines_, index + 1);
            lines_.field(item.productCode);
            lines_.field(item.description);
            storedAmount(lines_, item.unitPrice);
            lines_.field(item.quantity.text);
            storedAmount(lines_, item.lineAmount);
            storedAmount(lines_, item.lineTax);
            lines_.endRow();
        }
    }

    void flushPending() {
        if (copies_ == 0) return;
        if (pending_.written) writeInvoiceRow();
        copies_ = 0;
        pending_.ordinal = 0;
    }

    void writeInvoiceRow() {
        const ArchiveHeader& header = pending_.header;
        countField(invoices_, pending_.ordinal);
        invoices_.plainField(formatInteger(header.invoiceNumber));
        invoices_.field(pending_.invoiceDate);
        for (const std::string* field :
             {&header.accountNumber, &header.buyerName, &header.buyerPoBox, &header.buyerAddress,
              &header.buyerCity, &header.poNumber, &header.terms, &header.salesman, &header.dateOrdered}) {
            invoices_.field(*field);
        }
        // The typed text read unambiguously, where it is a date as the program writes them.
        const std::optional<CalendarDate> ordered = parseStoredDate(header.dateOrdered);
        invoices_.plainField(ordered ? isoDateText(*ordered) : std::string());
        for (const double amount :
             {pending_.sums.subtotal, pending_.sums.tax, pending_.sums.shipping, pending_.grandTotal}) {
            invoices_.plainField(formatMoney(amount));
        }
        countField(invoices_, copies_);
        invoices_.endRow();
    }

    bool inRange(const CalendarDate& date) const {
        if (options_.from && date < *options_.from) return false;
        if (options_.to && *options_.to < date) return false;
        return true;
    }

    // A stored amount as the program formats its value (a text already in
    // that form, as the program writes them, as it stands).
    static void storedAmount(CsvWriter& csv, const ArchiveNumber& stored) {
        if (stored.formattedDecimals == MoneyDecimals) {
            csv.plainField(stored.text);
        } else {
            csv.plainField(formatMoney(stored.value));
        }
    }

    // A count: a line number, a record's place, copies.
    static void countField(CsvWriter& csv, std::size_t count) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), count);
        csv.plainField(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }

    void noteNumber(std::int32_t number, std::string_view bytes) {
        const std::size_t hash = std::hash<std::string_view>{}(bytes);
        auto [use, isNew] = numbers_.try_emplace(number);
        if (isNew) {
            use->second.firstBytesHash = hash;
            numberOrder_.push_back(number);
        } else if (use->second.firstBytesHash != hash) {
            use->second.differs = true;
        }
        ++use->second.rows;
    }

    std::string_view whole_;  // the archive's bytes, loaded whole
    const ExportOptions& options_;
    CsvWriter& invoices_;
    CsvWriter& lines_;
    ExportMessages& messages_;
    // The record being read: its header and items (their storage reused).
    ArchiveHeader header_;
    std::vector<Item> items_;
    std::size_t itemCount_ = 0;
    double grandTotal_ = 0;
    // The invoice being gathered and how many copies of it so far.
    PendingInvoice pending_;
    std::size_t copies_ = 0;
    std::unordered_map<std::int32_t, NumberUse> numbers_;
    std::vector<std::int32_t> numberOrder_;
};

}  // namespace

void writeInvoicesCsv(TextFile& archive, const ExportOptions& options, CsvWriter& invoices, CsvWriter& lines,
                      ExportMessages& messages) {
    InvoiceRows(options, invoices, lines, messages).read(archive);
}

}  // namespace invoicedesk
