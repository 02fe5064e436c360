#include "report/sales_report_layout.h"

#include <algorithm>
#include <cstring>

#include "data/money_format.h"
#include "data/numbers.h"
#include "data/rule_lines.h"
#include "report/amount_text.h"
#include "report/report_positions.h"

namespace invoicedesk {

namespace {
constexpr std::size_t ColumnWidth = DetailColumnWidth;

constexpr std::size_t TitleIndent = 18;
constexpr std::string_view HeadingGap = "   ";
constexpr std::string_view DetailIndent = "      ";
constexpr std::string_view ColumnHeading =
    "    Inv Num  Quan    Code      Description           Unit Price    Total";

constexpr unsigned char HyphenFill = '-';
constexpr unsigned char BlankFill = ' ';
constexpr int HyphenRuleIndent = 2;
constexpr int HyphenRuleCount = 74;
constexpr int SolidRuleIndent = 4;
constexpr int SolidRuleCount = 70;
constexpr std::string_view NotUnderlined = "N";
constexpr std::string_view Underlined = "Y";

constexpr int TitleLines = 2;
constexpr int SectionGapLines = 2;
constexpr int HeadingLines = 3;
constexpr int TotalsLines = 2;
constexpr std::int16_t LinesAfterPageBreak = 3;

// The counter is 16 bits wide and wraps as the page layout's counter does.
void count(std::int16_t& printedLines, int lines) {
    printedLines = static_cast<std::int16_t>(printedLines + lines);
}

std::string amount(double value) { return formatMoney(value); }

// The printer's positioning codes of the detail columns.
struct DetailPositions {
    std::string_view quantity = report_position::QuantityAt.view();
    std::string_view productCode = report_position::ProductCodeAt.view();
    std::string_view description = report_position::DescriptionAt.view();
    std::string_view unitPrice = report_position::UnitPriceAt.view();
    std::string_view lineAmount = report_position::LineAmountAt.view();
};

}  // namespace

void DetailBuffer::grow(std::size_t count) {
    constexpr std::size_t FirstCapacity = 4096;
    const std::size_t capacity = std::max({FirstCapacity, capacity_ * 2, size_ + count});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
}

namespace {

// Copies a short text without a call: the pieces of a detail line are a few
// bytes each. Two overlapping moves cover every length of a size class.
char* put(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t size = text.size();
    constexpr std::size_t Word = 8;
    constexpr std::size_t Half = 4;
    if (size >= Word && size <= 2 * Word) {
        std::memcpy(to, from, Word);
        std::memcpy(to + size - Word, from + size - Word, Word);
    } else if (size >= Half && size < Word) {
        std::memcpy(to, from, Half);
        std::memcpy(to + size - Half, from + size - Half, Half);
    } else if (size > 2 * Word) {
        std::memcpy(to, from, size);
    } else {
        for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    }
    return to + size;
}

char* putRightAligned(char* to, std::string_view text) {
    if (text.size() < ColumnWidth) {
        std::memset(to, ' ', ColumnWidth);
        return put(to + ColumnWidth - text.size(), text);
    }
    return put(to, text);
}

// The printed text of a stored amount: the text itself when formatAmount
// would give it back, otherwise formatted into `spare`.
std::string_view printedAmount(std::string_view stored, int decimals, std::string& spare) {
    if (isFormattedNumberText(stored, decimals)) return stored;
    appendStoredAmount(spare, stored, decimals);
    return spare;
}

}  // namespace

void appendDetailLine(DetailBuffer& out, std::string_view invoiceNumber, const ArchiveItemText& item) {
    std::string spareQuantity, spareUnitPrice, spareLineAmount;  // used for the rare other forms
    const std::string_view quantity = printedAmount(item.quantity.text, QuantityDecimals, spareQuantity);
    const std::string_view unitPrice = printedAmount(item.unitPrice.text, MoneyDecimals, spareUnitPrice);
    const std::string_view lineAmount = printedAmount(item.lineAmount.text, MoneyDecimals, spareLineAmount);

    constexpr DetailPositions at{};
    const std::size_t positionBytes = at.quantity.size() + at.productCode.size() + at.description.size() +
                                      at.unitPrice.size() + at.lineAmount.size();
    const std::size_t most = DetailIndent.size() + invoiceNumber.size() + quantity.size() +
                             item.productCode.size() + item.description.size() +
                             std::max(ColumnWidth, unitPrice.size()) +
                             std::max(ColumnWidth, lineAmount.size()) + escp::LineEnd.size() + positionBytes;
    char* const start = out.room(most);
    char* to = put(start, DetailIndent);
    to = put(to, invoiceNumber);
    to = put(to, at.quantity);
    to = put(to, quantity);
    to = put(to, at.productCode);
    to = put(to, item.productCode);
    to = put(to, at.description);
    to = put(to, item.description);
    to = put(to, at.unitPrice);
    to = putRightAligned(to, unitPrice);
    to = put(to, at.lineAmount);
    to = putRightAligned(to, lineAmount);
    to = put(to, escp::LineEnd);
    out.advance(static_cast<std::size_t>(to - start));
}

void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName) {
    std::string title{escp::LineFeed, escp::LineFeed};
    count(printedLines, TitleLines);
    title.append(TitleIndent, ' ');
    title += escp::DoubleWidthLine;
    title += companyName;
    title += escp::LineFeed;
    title += escp::LineEnd;
    printer.writeText(title);
}

void appendSectionHead(DetailBuffer& out, std::int16_t& printedLines, const AccountRecord& account) {
    std::string head{escp::LineFeed, escp::LineFeed};
    count(printedLines, SectionGapLines);
    if (printedLines > LinesPerPage) {
        head += escp::DoubleWidthLine;
        head.append(3, escp::LineFeed);
        printedLines = LinesAfterPageBreak;
    }
    count(printedLines, HeadingLines);
    head += HeadingGap;
    head += escp::UnderlineOn;
    head += account.accountName;
    head += ':';
    head += escp::UnderlineOff;
    head += HeadingGap;
    head += account.accountNumber;
    head += escp::LineFeed;
    head += escp::LineEnd;
    head += ColumnHeading;
    head += escp::LineEnd;
    head += ruleText(HyphenFill, HyphenRuleIndent, HyphenRuleCount, NotUnderlined);
    out.append(head);
}

void appendSectionEnd(DetailBuffer& out, std::int16_t& printedLines, int lineCount,
                      const AccountTotals& totals) {
    count(printedLines, lineCount);
    std::string end = ruleText(BlankFill, SolidRuleIndent, SolidRuleCount, Underlined);

    using namespace report_position;
    count(printedLines, TotalsLines);
    end += escp::absolutePosition(TaxTotal);
    end += "TAX - ";
    end += amount(totals.tax);
    end += escp::absolutePosition(ShippingTotal);
    end += "SHIPPING - ";
    end += amount(totals.shipping);
    end += escp::absolutePosition(PurchasedTotal);
    end += "TOTAL PURCHASED - $ ";
    end += amount(totals.purchased);
    end += escp::LineEnd;
    out.append(end);
}

void printReportEnd(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(escp::EndOfCondensed));
}

}  // namespace invoicedesk
