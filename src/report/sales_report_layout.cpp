#include "report/sales_report_layout.h"

#include <cstring>

#include "data/money_format.h"
#include "data/numbers.h"
#include "data/rule_lines.h"
#include "report/report_positions.h"

namespace invoicedesk {

namespace {
// Every writer of detail lines pads to this one width from the header; a different width in one of
// them would break their byte-for-byte agreement.
constexpr std::size_t ColumnWidth = DetailColumnWidth;

constexpr std::size_t TitleIndent = 18;
constexpr std::string_view HeadingGap = "   ";
constexpr std::string_view DetailIndent = "      ";
constexpr std::string_view ColumnHeading =
    "    Inv Num  Quan    Code      Description           Unit Price    Total";

// The two rules differ in fill and underlining: hyphens printed plain, and underlined blanks,
// which show as a solid line.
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
    // The sum is made in int and then narrowed: 32767 + 2 becomes -32767, which is not above
    // LinesPerPage, so no page break follows from it.
    printedLines = static_cast<std::int16_t>(printedLines + lines);
}

std::string amount(double value) { return formatMoney(value); }

// Whether a stored number is printed as its stored text: where the text is
// in formatAmount's form already (as the writers store amounts).
bool printedAsStored(const ArchiveNumber& stored, int decimals) {
    return stored.formattedDecimals == decimals;
}

bool printedAsStored(const ArchiveItemText& item) {
    return printedAsStored(item.quantity, QuantityDecimals) &&
           printedAsStored(item.unitPrice, MoneyDecimals) && printedAsStored(item.lineAmount, MoneyDecimals);
}

// Copies `text` to `to`; where it ends.
char* copy(char* to, std::string_view text) {
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// A positioning code: four bytes, copied as one move.
char* copy(char* to, const escp::PositionCode& code) {
    std::memcpy(to, code.bytes, sizeof code.bytes);
    return to + sizeof code.bytes;
}

// The blanks before a right-aligned text.
std::size_t leadingBlanks(std::string_view text) {
    return text.size() < ColumnWidth ? ColumnWidth - text.size() : 0;
}

// Copies `text` after the blanks that right-align it; the blanks are there
// already.
char* copyRightAligned(char* to, std::string_view text) { return copy(to + leadingBlanks(text), text); }

// The length of the detail line of an item whose numbers print as stored.
std::size_t detailLineLength(std::string_view invoiceNumber, const ArchiveItemText& item) {
    using namespace report_position;
    constexpr std::size_t fixedBytes = DetailIndent.size() + sizeof QuantityAt.bytes +
                                       sizeof ProductCodeAt.bytes + sizeof DescriptionAt.bytes +
                                       sizeof UnitPriceAt.bytes + sizeof LineAmountAt.bytes +
                                       escp::LineEnd.size();
    return fixedBytes + invoiceNumber.size() + item.quantity.text.size() + item.productCode.size() +
           item.description.size() + leadingBlanks(item.unitPrice.text) + item.unitPrice.text.size() +
           leadingBlanks(item.lineAmount.text) + item.lineAmount.text.size();
}

void appendReformatted(std::string& out, std::string_view invoiceNumber, const ArchiveItemText& item);

}  // namespace

void appendDetailLine(std::string& out, std::string_view invoiceNumber, const ArchiveItemText& item) {
    if (!printedAsStored(item)) {
        appendReformatted(out, invoiceNumber, item);
        return;
    }
    // The room is made of blanks, so that the indent and the blanks of the
    // right-aligned columns are there already; the rest is copied over it.
    // Each length is read again where it is copied rather than kept: fewer
    // values live across the copies.
    const std::size_t start = out.size();
    out.resize(start + detailLineLength(invoiceNumber, item), ' ');
    using namespace report_position;
    char* to = out.data() + start + DetailIndent.size();
    to = copy(to, invoiceNumber);
    to = copy(to, QuantityAt);
    to = copy(to, item.quantity.text);
    to = copy(to, ProductCodeAt);
    to = copy(to, item.productCode);
    to = copy(to, DescriptionAt);
    to = copy(to, item.description);
    to = copy(to, UnitPriceAt);
    to = copyRightAligned(to, item.unitPrice.text);
    to = copy(to, LineAmountAt);
    to = copyRightAligned(to, item.lineAmount.text);
    std::memcpy(to, escp::LineEnd.data(), escp::LineEnd.size());
}

namespace {

// A number stored in another form is printed as its value formatted by
// formatAmount: the item is printed as the same item with those texts.
void reformat(ArchiveNumber& number, int decimals, std::string& text) {
    if (printedAsStored(number, decimals)) return;
    text = formatAmount(number.value, decimals);
    number.text = text;
    number.formattedDecimals = decimals;
}

void appendReformatted(std::string& out, std::string_view invoiceNumber, const ArchiveItemText& item) {
    ArchiveItemText printed = item;
    std::string quantity, unitPrice, lineAmount;
    reformat(printed.quantity, QuantityDecimals, quantity);
    reformat(printed.unitPrice, MoneyDecimals, unitPrice);
    reformat(printed.lineAmount, MoneyDecimals, lineAmount);
    appendDetailLine(out, invoiceNumber, printed);
}

}  // namespace

void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName) {
    // The braces make a string of two line feeds, not a count and a character.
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
    out += escp::LineFeed;
    out += escp::LineFeed;
    count(printedLines, SectionGapLines);
    if (printedLines > LinesPerPage) {
        out += escp::DoubleWidthLine;
        out.append(3, escp::LineFeed);
        printedLines = LinesAfterPageBreak;
    }
    count(printedLines, HeadingLines);
    out += HeadingGap;
    out += escp::UnderlineOn;
    out += account.accountName;
    out += ':';
    out += escp::UnderlineOff;
    out += HeadingGap;
    out += account.accountNumber;
    out += escp::LineFeed;
    out += escp::LineEnd;
    out += ColumnHeading;
    out += escp::LineEnd;
    out += ruleText(HyphenFill, HyphenRuleIndent, HyphenRuleCount, NotUnderlined);
}

std::size_t sectionHeadLimit(const AccountRecord& account) {
    // Laid out once past a page's end, so that the bound is the head itself.
    std::string head;
    std::int16_t pastPageEnd = LinesPerPage;
    appendSectionHead(head, pastPageEnd, account);
    return head.size();
}

void appendSectionEnd(std::string& out, std::int16_t& printedLines, int lineCount, const InvoiceSums& sums) {
    count(printedLines, lineCount);
    out += ruleText(BlankFill, SolidRuleIndent, SolidRuleCount, Underlined);

    using namespace report_position;
    count(printedLines, TotalsLines);
    out += escp::positionCode(TaxTotal).view();
    out += "TAX - ";
    out += amount(sums.tax);
    out += escp::positionCode(ShippingTotal).view();
    out += "SHIPPING - ";
    out += amount(sums.shipping);
    out += escp::positionCode(PurchasedTotal).view();
    out += "TOTAL PURCHASED - $ ";
    out += amount(sums.subtotal);
    out += escp::LineEnd;
}

void printReportEnd(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(escp::EndOfCondensed));
}

}  // namespace invoicedesk
