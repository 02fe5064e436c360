#include "report/sales_report_layout.h"

#include <algorithm>
#include <cstring>

#include "data/money_format.h"
#include "data/numbers.h"
#include "data/rule_lines.h"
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

namespace {

// The printed text of a stored number: the stored text itself where it is
// in formatAmount's form already (as the writers store amounts), otherwise
// its value formatted into `formatted`.
std::string_view printedText(const ArchiveNumber& stored, int decimals, std::string& formatted) {
    if (stored.formattedDecimals == decimals) return stored.text;
    formatted = formatAmount(stored.value, decimals);
    return formatted;
}

// Copies `text` to `to`; where it ends.
char* copy(char* to, std::string_view text) {
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

char* copyRightAligned(char* to, std::string_view text) {
    if (text.size() < ColumnWidth) {
        std::memset(to, ' ', ColumnWidth - text.size());
        to += ColumnWidth - text.size();
    }
    return copy(to, text);
}

}  // namespace

void appendDetailLine(std::string& out, std::string_view invoiceNumber, const ArchiveItemText& item) {
    std::string formattedQuantity, formattedUnitPrice, formattedLineAmount;  // only for the rare other forms
    const std::string_view quantity = printedText(item.quantity, QuantityDecimals, formattedQuantity);
    const std::string_view unitPrice = printedText(item.unitPrice, MoneyDecimals, formattedUnitPrice);
    const std::string_view lineAmount = printedText(item.lineAmount, MoneyDecimals, formattedLineAmount);
    constexpr DetailPositions at{};
    constexpr std::size_t positionBytes = at.quantity.size() + at.productCode.size() + at.description.size() +
                                          at.unitPrice.size() + at.lineAmount.size();
    // The line is copied into room made for it at once, then cut to its length.
    const std::size_t most = DetailIndent.size() + invoiceNumber.size() + quantity.size() +
                             item.productCode.size() + item.description.size() +
                             std::max(ColumnWidth, unitPrice.size()) +
                             std::max(ColumnWidth, lineAmount.size()) + escp::LineEnd.size() + positionBytes;
    const std::size_t start = out.size();
    out.resize(start + most);
    char* const begin = out.data() + start;
    char* to = copy(begin, DetailIndent);
    to = copy(to, invoiceNumber);
    to = copy(to, at.quantity);
    to = copy(to, quantity);
    to = copy(to, at.productCode);
    to = copy(to, item.productCode);
    to = copy(to, at.description);
    to = copy(to, item.description);
    to = copy(to, at.unitPrice);
    to = copyRightAligned(to, unitPrice);
    to = copy(to, at.lineAmount);
    to = copyRightAligned(to, lineAmount);
    to = copy(to, escp::LineEnd);
    out.resize(start + static_cast<std::size_t>(to - begin));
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

void appendSectionHead(std::string& out, std::int16_t& printedLines, const AccountRecord& account) {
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
    out += head;
}

void appendSectionEnd(std::string& out, std::int16_t& printedLines, int lineCount, const InvoiceSums& sums) {
    count(printedLines, lineCount);
    std::string end = ruleText(BlankFill, SolidRuleIndent, SolidRuleCount, Underlined);

    using namespace report_position;
    count(printedLines, TotalsLines);
    end += escp::absolutePosition(TaxTotal);
    end += "TAX - ";
    end += amount(sums.tax);
    end += escp::absolutePosition(ShippingTotal);
    end += "SHIPPING - ";
    end += amount(sums.shipping);
    end += escp::absolutePosition(PurchasedTotal);
    end += "TOTAL PURCHASED - $ ";
    end += amount(sums.subtotal);
    end += escp::LineEnd;
    out += end;
}

void printReportEnd(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(escp::EndOfCondensed));
}

}  // namespace invoicedesk
