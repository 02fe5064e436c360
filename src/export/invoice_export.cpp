#include "export/invoice_export.h"

#include <charconv>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/archive_file.h"
#include "data/numbers.h"
#include "export/archive_source.h"
#include "export/iso_date.h"
#include "report/amount_text.h"

namespace invoicedesk {
namespace {

constexpr int AmountDecimals = 2;

std::string amountText(double amount) { return formatAmount(amount, AmountDecimals); }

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
        for (std::string_view title : {"record", "number", "invoice_date", "account_number", "buyer_name",
                                       "po_box", "address", "city", "po_number", "terms", "salesman",
                                       "date_ordered", "subtotal", "tax", "shipping", "total", "copies"}) {
            invoices_.field(title);
        }
        invoices_.endRow();
        for (std::string_view title : {"record", "invoice_number", "line", "product_code", "description",
                                       "unit_price", "quantity", "amount", "line_tax"}) {
            lines_.field(title);
        }
        lines_.endRow();
    }

    void read(std::string_view archiveBytes) {
        ArchiveSource source(archiveBytes);
        SourceRecord current;
        while (source.next(current)) {
            if (current.damage.empty() && !current.items.empty() && !current.endedWithEndMark)
                current.damage = "the record is cut off before its end mark";
            if (!current.damage.empty()) {
                // The invoice is named when its number could be read.
                const std::string invoice = current.header.invoiceNumber != 0
                                                ? ", invoice " + formatInteger(current.header.invoiceNumber)
                                                : std::string();
                messages_.damage(std::string(ArchiveFileName) + " line " +
                                 std::to_string(source.lineAt(current.offset)) + " (record " +
                                 std::to_string(current.ordinal) + invoice +
                                 "): left out: " + current.damage);
                flushPending();  // a damaged record breaks a run of copies
                continue;
            }
            if (copies_ > 0 && current.header.invoiceNumber == pending_.header.invoiceNumber &&
                current.bytes == pending_.bytes) {
                ++copies_;
                continue;
            }
            flushPending();
            std::swap(pending_, current);
            copies_ = 1;
        }
        flushPending();
        for (const std::int32_t number : numberOrder_) {
            const NumberUse& use = numbers_[number];
            if (use.differs)
                messages_.line("invoice " + formatInteger(number) + " appears " + std::to_string(use.rows) +
                               " times with different contents");
        }
    }

private:
    void flushPending() {
        if (copies_ == 0) return;
        writeInvoice(pending_, copies_);
        copies_ = 0;
    }

    bool inRange(const CalendarDate& date) const {
        if (options_.from && date < *options_.from) return false;
        if (options_.to && *options_.to < date) return false;
        return true;
    }

    void writeInvoice(const SourceRecord& record, std::size_t copies) {
        const ArchiveHeader& header = record.header;
        const std::string number = formatInteger(header.invoiceNumber);
        const std::string ordinal = std::to_string(record.ordinal);
        std::string invoiceDate = header.invoiceDate;
        if (const std::optional<CalendarDate> date = parseStoredDate(header.invoiceDate)) {
            if (!inRange(*date)) return;
            invoiceDate = isoDateText(*date);
        } else {
            messages_.line("invoice " + number + " (record " + ordinal + "): the invoice date " +
                           ExportMessages::quoted(header.invoiceDate) + " is not a date; kept, as stored");
        }
        noteNumber(header.invoiceNumber, record.bytes);

        // The sums as the reprint of the invoice adds them up.
        double subtotal = 0;
        double tax = 0;
        std::string_view shipping;
        std::size_t lineNumber = 0;
        for (const SourceItem& item : record.items) {
            subtotal += item.lineAmount;
            tax += item.lineTax;
            shipping = item.shipping;
            lines_.plainField(ordinal);
            lines_.plainField(number);
            lineNumberField(++lineNumber);
            lines_.field(item.productCode);
            lines_.field(item.description);
            storedAmount(lines_, item.unitPrice);
            lines_.field(item.quantity);
            storedAmount(lines_, item.lineAmountText);
            storedAmount(lines_, item.lineTaxText);
            lines_.endRow();
        }

        invoices_.field(ordinal);
        invoices_.field(number);
        invoices_.field(invoiceDate);
        for (const std::string* field :
             {&header.accountNumber, &header.buyerName, &header.buyerPoBox, &header.buyerAddress,
              &header.buyerCity, &header.poNumber, &header.terms, &header.salesman, &header.dateOrdered}) {
            invoices_.field(*field);
        }
        invoices_.plainField(amountText(subtotal));
        invoices_.plainField(amountText(tax));
        storedAmount(invoices_, shipping);  // the last line's; none: 0.00
        storedAmount(invoices_, record.grandTotal);
        invoices_.field(std::to_string(copies));
        invoices_.endRow();
    }

    // A stored amount of a line as the program formats its value: a text
    // already in that form (as the program writes them) as it stands.
    void storedAmount(CsvWriter& csv, std::string_view stored) {
        if (isFormattedNumberText(stored, AmountDecimals)) {
            csv.plainField(stored);
            return;
        }
        amount_.clear();
        appendStoredAmount(amount_, stored, AmountDecimals);
        csv.plainField(amount_);
    }

    // A line's number, 1, 2, ...
    void lineNumberField(std::size_t lineNumber) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), lineNumber);
        lines_.plainField(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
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

    const ExportOptions& options_;
    CsvWriter& invoices_;
    CsvWriter& lines_;
    ExportMessages& messages_;
    // The invoice being gathered: its first record and how many copies so far.
    SourceRecord pending_;
    std::size_t copies_ = 0;
    std::string amount_;  // reused for every amount
    std::unordered_map<std::int32_t, NumberUse> numbers_;
    std::vector<std::int32_t> numberOrder_;
};

}  // namespace

void writeInvoicesCsv(std::string_view archiveBytes, const ExportOptions& options, CsvWriter& invoices,
                      CsvWriter& lines, ExportMessages& messages) {
    InvoiceRows(options, invoices, lines, messages).read(archiveBytes);
}

}  // namespace invoicedesk
