#include "report/sales_report_layout.h"

#include "data/fields.h"
#include "data/numbers.h"
#include "report/amount_text.h"
#include "report/report_codes.h"

namespace invoicedesk {

namespace {

constexpr int AmountDecimals = 2;
constexpr int QuantityDecimals = 0;
constexpr std::size_t ColumnWidth = 9;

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

std::string amount(double value) { return formatAmount(value, AmountDecimals); }

void appendRightAligned(std::string& out, double value) {
    std::string text;  // short: no allocation
    appendAmount(text, value, AmountDecimals);
    if (text.size() < ColumnWidth) out.append(ColumnWidth - text.size(), ' ');
    out += text;
}

}  // namespace

void AccountLines::add(const ArchiveRecord& record) {
    using namespace report_position;
    if (record.items.empty()) return;
    const std::string invoiceNumber = formatInteger(record.header.invoiceNumber);
    static const std::string quantityAt = report_code::position(Quantity);
    static const std::string productCodeAt = report_code::position(ProductCode);
    static const std::string descriptionAt = report_code::position(Description);
    static const std::string unitPriceAt = report_code::position(UnitPrice);
    static const std::string lineAmountAt = report_code::position(LineAmount);
    for (const ArchiveItem& item : record.items) {
        totals_.tax += item.lineTax;
        totals_.purchased += item.lineAmount;
        ++lineCount_;
        details_ += DetailIndent;
        details_ += invoiceNumber;
        details_ += quantityAt;
        appendAmount(details_, item.quantity, QuantityDecimals);
        details_ += productCodeAt;
        details_ += item.productCode;
        details_ += descriptionAt;
        details_ += item.description;
        details_ += unitPriceAt;
        appendRightAligned(details_, item.unitPrice);
        details_ += lineAmountAt;
        appendRightAligned(details_, item.lineAmount);
        details_ += report_code::LineEnd;
    }
    // Every item carries the invoice's shipping cost; it counts once.
    totals_.shipping += record.items.back().shipping;
}

void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName) {
    std::string title{report_code::LineFeed, report_code::LineFeed};
    count(printedLines, TitleLines);
    title.append(TitleIndent, ' ');
    title += report_code::DoubleWidth;
    title += companyName;
    title += report_code::LineFeed;
    title += report_code::LineEnd;
    printer.writeText(title);
}

void printAccountSection(TextFile& printer, std::int16_t& printedLines, const AccountRecord& account,
                         const AccountLines& lines) {
    std::string head{report_code::LineFeed, report_code::LineFeed};
    count(printedLines, SectionGapLines);
    if (printedLines > LinesPerPage) {
        head += report_code::DoubleWidth;
        head.append(3, report_code::LineFeed);
        printedLines = LinesAfterPageBreak;
    }
    count(printedLines, HeadingLines);
    head += HeadingGap;
    head += report_code::UnderlineOn;
    head += account.accountName;
    head += ':';
    head += report_code::UnderlineOff;
    head += HeadingGap;
    head += account.accountNumber;
    head += report_code::LineFeed;
    head += report_code::LineEnd;
    head += ColumnHeading;
    head += report_code::LineEnd;
    printer.writeText(head);
    printRule(printer, HyphenFill, HyphenRuleIndent, HyphenRuleCount, NotUnderlined);

    count(printedLines, lines.lineCount());
    if (!lines.detailBytes().empty()) printer.writeText(lines.detailBytes());
    printRule(printer, BlankFill, SolidRuleIndent, SolidRuleCount, Underlined);

    using namespace report_position;
    count(printedLines, TotalsLines);
    const AccountTotals& totals = lines.totals();
    std::string totalsLine = report_code::position(TaxTotal);
    totalsLine += "TAX - ";
    totalsLine += amount(totals.tax);
    totalsLine += report_code::position(ShippingTotal);
    totalsLine += "SHIPPING - ";
    totalsLine += amount(totals.shipping);
    totalsLine += report_code::position(PurchasedTotal);
    totalsLine += "TOTAL PURCHASED - $ ";
    totalsLine += amount(totals.purchased);
    totalsLine += report_code::LineEnd;
    printer.writeText(totalsLine);
}

void printReportEnd(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(report_code::EndOfCondensed));
}

}  // namespace invoicedesk
