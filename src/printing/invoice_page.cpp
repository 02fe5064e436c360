/*
 * Writes the fixed blocks of one invoice page to an open printer, as text mixed with ESC/P codes.
 * The blocks are called from top to bottom, and the company block sets the left margin from which
 * the later absolute positions count. Between the column heading and the foot the caller writes
 * each item's quantity, lets printItemColumns finish the line and keeps a line count. printFoot
 * fills the item area from that count, so the totals stand at one height for up to 24 items.
 */
#include "printing/invoice_page.h"

#include "data/escp_codes.h"
#include "data/marks.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/rule_lines.h"
#include "printing/page_positions.h"

namespace invoicedesk::invoice_page {
namespace {

// The rules of the page: solid lines and a line of underlined asterisks, 74
// columns long, two columns in.
constexpr unsigned char SolidRuleFill = ' ';
constexpr unsigned char StarRuleFill = '*';
constexpr int RuleIndent = 2;
constexpr int RuleLength = 74;
constexpr std::string_view Underlined = "Y";

// Widths of the right-aligned columns.
constexpr int UnitPriceWidth = 5;
constexpr int AmountWidth = 9;
constexpr int BuyerNameWidth = 1;  // an empty name still prints one blank

constexpr std::string_view CompanyIndent = "   ";
constexpr std::string_view BuyerIndent = "       ";
constexpr std::string_view CommentIndent = "                 ";

constexpr std::string_view SoldToLabel = "   SOLD TO:";
// The labels are padded so that their values line up: at ten characters an inch, 13 characters
// from 308 and 15 characters from 296 both end at 386 sixtieths. A label of another length needs
// another position.
constexpr std::string_view InvoiceNumberLabel = "INVOICE NO:  ";
constexpr std::string_view InvoiceDateLabel = "INVOICE DATE:  ";
constexpr std::string_view DateOrderedLabel = "DATE ORDERED:  ";
constexpr std::string_view AccountNumberLabel = "ACCOUNT NO:  ";
constexpr std::string_view PoNumberLabel = " PO NUMBER:  ";
constexpr std::string_view TermsLabel = "     TERMS:  ";
constexpr std::string_view ColumnHeading =
    "QUANITY     CODE         PRODUCT  DESCRIPTION        UNIT PRICE    TOTAL";
// The four total labels are 14 characters each, so the amounts after them, right-aligned in one
// width, end in the same column.
constexpr std::string_view SubtotalLabel = "SUBTOTAL    $ ";
constexpr std::string_view TaxLabel = "TAX         $ ";
constexpr std::string_view ShippingLabel = "SHIPPING    $ ";
constexpr std::string_view TotalLabel = "TOTAL       $ ";

void solidRule(TextFile& printer) { printRule(printer, SolidRuleFill, RuleIndent, RuleLength, Underlined); }

// The position goes out low byte first: 296 becomes 40 and 1 (256 + 40). For 80 the high byte is
// zero, so the code must be written by its length, not as a zero-terminated text.
void position(TextFile& printer, int sixtieths) { printer.writeText(escp::absolutePosition(sixtieths)); }

void printAmountColumn(TextFile& printer, double amount, int width) {
    printer.writeText(formatMoney(amount), width);
}

// A company line in double-width characters, without its line end.
void printCompanyLine(TextFile& printer, std::string_view text, IndentWidth indent) {
    // After the code the three blanks take the room of six characters, before it the room of
    // three. The text is double width either way.
    if (indent == IndentWidth::Double) {
        printer.writeText(escp::DoubleWidthLine);
        printer.writeText(CompanyIndent);
    } else {
        printer.writeText(CompanyIndent);
        printer.writeText(escp::DoubleWidthLine);
    }
    printer.writeText(text);
}

// The left part of a buyer line, without its line end.
void printBuyerLine(TextFile& printer, std::string_view text) {
    printer.writeText(BuyerIndent);
    printer.writeText(text);
}

// The right part of a header line: the label at its position, the value, CR LF.
void printLabelledValue(TextFile& printer, int at, std::string_view label, std::string_view value) {
    position(printer, at);
    printer.writeText(label);
    printer.writeText(value);
    printer.writeLineEnd();
}

void printTotalLine(TextFile& printer, std::string_view label, double amount) {
    position(printer, page_position::Totals);
    printer.writeText(label);
    printAmountColumn(printer, amount, AmountWidth);
    printer.writeLineEnd();
}

}  // namespace

void printCompanyBlock(TextFile& printer, const CompanyHeading& company, IndentWidth nameIndent,
                       IndentWidth poBoxIndent) {
    printer.writeText(escp::LeftMarginFour);
    printer.writeChar(LineFeed);
    printer.writeChar(LineFeed);
    solidRule(printer);
    printer.writeChar(LineFeed);

    printCompanyLine(printer, company.name, nameIndent);
    printer.writeLineEnd();
    // Without a PO box the line end below is still written, so what follows keeps its height. The
    // flag decides, not whether the text is empty.
    if (company.printPoBox) printCompanyLine(printer, company.poBox, poBoxIndent);
    printer.writeLineEnd();
    printCompanyLine(printer, company.address, IndentWidth::Single);
    printer.writeLineEnd();
    printCompanyLine(printer, company.city, IndentWidth::Single);
    printer.writeChar(LineFeed);
    printer.writeChar(LineFeed);
    solidRule(printer);
    printer.writeChar(LineFeed);
}

void printBuyerBlock(TextFile& printer, const ArchiveHeader& header) {
    namespace pos = page_position;
    printer.writeText(SoldToLabel);
    printer.writeLineEnd();
    printLabelledValue(printer, pos::NumberLabels, InvoiceNumberLabel, formatInteger(header.invoiceNumber));

    printer.writeText(BuyerIndent);
    printer.writeText(header.buyerName, BuyerNameWidth);
    printLabelledValue(printer, pos::DateLabels, InvoiceDateLabel, header.invoiceDate);

    // Only the left part depends on the PO box: the date ordered is printed and ends the line
    // either way, so the address never moves up.
    if (!header.buyerPoBox.empty()) printBuyerLine(printer, header.buyerPoBox);
    printLabelledValue(printer, pos::DateLabels, DateOrderedLabel, header.dateOrdered);

    printBuyerLine(printer, header.buyerAddress);
    printLabelledValue(printer, pos::NumberLabels, AccountNumberLabel, header.accountNumber);

    printBuyerLine(printer, header.buyerCity);
    printLabelledValue(printer, pos::NumberLabels, PoNumberLabel, header.poNumber);

    printLabelledValue(printer, pos::NumberLabels, TermsLabel, header.terms);
}

void printColumnHeading(TextFile& printer) {
    printer.writeChar(LineFeed);
    solidRule(printer);
    printer.writeText(CompanyIndent);
    printer.writeText(escp::UnderlineOn);
    printer.writeText(ColumnHeading);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
}

void printItemColumns(TextFile& printer, std::string_view productCode, std::string_view description,
                      double unitPrice, double lineAmount) {
    // The quantity must already stand on this line. Each column starts at an absolute position, so
    // the length of one text does not shift the next.
    position(printer, page_position::ProductCode);
    printer.writeText(productCode);
    position(printer, page_position::Description);
    printer.writeText(description);
    position(printer, page_position::UnitPrice);
    printAmountColumn(printer, unitPrice, UnitPriceWidth);
    position(printer, page_position::LineTotal);
    printAmountColumn(printer, lineAmount, AmountWidth);
    printer.writeLineEnd();
}

void printFoot(TextFile& printer, std::int16_t& printedLines, const PageTotals& totals,
               std::string_view comment) {
    // One line feed at a time, the count tested after each: an item area
    // already full (or over full) gets one line feed instead of an endless
    // fill.
    do {
        // Counting goes on from the item lines: 3 items get 22 line feeds and leave the count at
        // 25, while 25 items get one and leave it at 26, with the foot a line lower. The caller's
        // count is changed, so it must be zeroed before the next page, as printInvoice does.
        ++printedLines;
        printer.writeChar(LineFeed);
    } while (printedLines < ItemAreaLines);

    solidRule(printer);
    printRule(printer, StarRuleFill, RuleIndent, RuleLength, Underlined);
    printer.writeLineEnd();
    printTotalLine(printer, SubtotalLabel, totals.subtotal);
    printTotalLine(printer, TaxLabel, totals.tax);
    // The whole shipping line is underlined: the line the total stands under.
    position(printer, page_position::Totals);
    // Written out here because printTotalLine has no place for the codes: underlining starts after
    // the positioning and stops before the line end.
    printer.writeText(escp::UnderlineOn);
    printer.writeText(ShippingLabel);
    printAmountColumn(printer, totals.shipping, AmountWidth);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
    printTotalLine(printer, TotalLabel, totals.total);
    printer.writeLineEnd();
    solidRule(printer);
    printer.writeChar(LineFeed);
    // An empty comment still gets its indent and line end, so the foot has the same number of
    // lines with or without one.
    printer.writeText(CommentIndent);
    printer.writeText(comment);
    printer.writeLineEnd();
}

}  // namespace invoicedesk::invoice_page
