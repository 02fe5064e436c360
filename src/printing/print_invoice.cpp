#include "printing/print_invoice.h"

#include <string>
#include <string_view>

#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/fields.h"
#include "data/invoice_files.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "invoice/display_capacity.h"
#include "printing/escp_codes.h"

namespace invoicedesk {
namespace {

// The item area of the page holds this many lines, item lines and fill.
constexpr int ItemAreaLines = 25;

// The rules of the page: solid lines and a line of underlined asterisks, 74
// columns long, two columns in.
constexpr unsigned char SolidRuleFill = ' ';
constexpr unsigned char StarRuleFill = '*';
constexpr int RuleIndent = 2;
constexpr int RuleLength = 74;
constexpr std::string_view Underlined = "Y";

// Widths of the right-aligned columns.
constexpr int QuantityWidth = 3;
constexpr int UnitPriceWidth = 5;
constexpr int AmountWidth = 9;
constexpr int BuyerNameWidth = 1;  // an empty name still prints one blank

constexpr int AmountDecimals = 2;
constexpr int QuantityDecimals = 0;

constexpr std::string_view CompanyIndent = "   ";
constexpr std::string_view BuyerIndent = "       ";
constexpr std::string_view QuantityIndent = "    ";
constexpr std::string_view CommentIndent = "                 ";

constexpr std::string_view SoldToLabel = "   SOLD TO:";
constexpr std::string_view InvoiceNumberLabel = "INVOICE NO:  ";
constexpr std::string_view InvoiceDateLabel = "INVOICE DATE:  ";
constexpr std::string_view DateOrderedLabel = "DATE ORDERED:  ";
constexpr std::string_view AccountNumberLabel = "ACCOUNT NO:  ";
constexpr std::string_view PoNumberLabel = " PO NUMBER:  ";
constexpr std::string_view TermsLabel = "     TERMS:  ";
constexpr std::string_view ColumnHeading =
    "QUANITY     CODE         PRODUCT  DESCRIPTION        UNIT PRICE    TOTAL";
constexpr std::string_view SubtotalLabel = "SUBTOTAL    $ ";
constexpr std::string_view TaxLabel = "TAX         $ ";
constexpr std::string_view ShippingLabel = "SHIPPING    $ ";
constexpr std::string_view TotalLabel = "TOTAL       $ ";

void solidRule(TextFile& printer) { printRule(printer, SolidRuleFill, RuleIndent, RuleLength, Underlined); }

void position(TextFile& printer, int sixtieths) { printer.writeText(escp::absolutePosition(sixtieths)); }

void printAmountColumn(TextFile& printer, double amount, int width) {
    printer.writeText(formatAmount(amount, AmountDecimals), width);
}

// The heading under the company name shows the lines as the invoice window
// holds them, cut to the window's capacities.
CompanyLines asTheWindowShows(const CompanyLines& company) {
    CompanyLines shown = company;
    shown.poBox = shownThrough(company.poBox, display_capacity::CompanyPoBox);
    shown.address = shownThrough(company.address, display_capacity::CompanyAddress);
    shown.city = shownThrough(company.city, display_capacity::CompanyCity);
    return shown;
}

void printCompanyBlock(TextFile& printer, const CompanyLines& company) {
    printer.writeText(escp::LeftMarginFour);
    printer.writeChar(LineFeed);
    printer.writeChar(LineFeed);
    solidRule(printer);
    printer.writeChar(LineFeed);

    printer.writeText(CompanyIndent);
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(company.name);
    printer.writeLineEnd();
    // The three blanks follow ESC SO here, so they are double width too.
    if (!company.poBox.empty()) {
        printer.writeText(escp::DoubleWidthLine);
        printer.writeText(CompanyIndent);
        printer.writeText(company.poBox);
    }
    printer.writeLineEnd();
    printer.writeText(CompanyIndent);
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(company.address);
    printer.writeLineEnd();
    printer.writeText(CompanyIndent);
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(company.city);
    printer.writeChar(LineFeed);
    printer.writeChar(LineFeed);
    solidRule(printer);
    printer.writeChar(LineFeed);
}

void printBuyerBlock(TextFile& printer, const InvoiceContext& invoice) {
    printer.writeText(SoldToLabel);
    printer.writeLineEnd();

    position(printer, page_position::NumberLabels);
    printer.writeText(InvoiceNumberLabel);
    printer.writeInteger(invoice.invoiceNumber);
    printer.writeLineEnd();

    printer.writeText(BuyerIndent);
    printer.writeText(invoice.buyerName, BuyerNameWidth);
    position(printer, page_position::DateLabels);
    printer.writeText(InvoiceDateLabel);
    printer.writeText(invoice.invoiceDate);
    printer.writeLineEnd();

    if (!invoice.buyerPoBox.empty()) {
        printer.writeText(BuyerIndent);
        printer.writeText(invoice.buyerPoBox);
    }
    position(printer, page_position::DateLabels);
    printer.writeText(DateOrderedLabel);
    printer.writeText(invoice.dateOrdered);
    printer.writeLineEnd();

    printer.writeText(BuyerIndent);
    printer.writeText(invoice.buyerAddress);
    position(printer, page_position::NumberLabels);
    printer.writeText(AccountNumberLabel);
    printer.writeText(invoice.accountNumber);
    printer.writeLineEnd();

    printer.writeText(BuyerIndent);
    printer.writeText(invoice.buyerCity);
    position(printer, page_position::NumberLabels);
    printer.writeText(PoNumberLabel);
    printer.writeText(invoice.poNumber);
    printer.writeLineEnd();

    position(printer, page_position::NumberLabels);
    printer.writeText(TermsLabel);
    printer.writeText(invoice.terms);
    printer.writeLineEnd();
    printer.writeChar(LineFeed);
    solidRule(printer);

    printer.writeText(CompanyIndent);
    printer.writeText(escp::UnderlineOn);
    printer.writeText(ColumnHeading);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
}

ArchiveHeader archiveHeaderOf(const InvoiceContext& invoice) {
    ArchiveHeader header;
    header.accountNumber = invoice.accountNumber;
    header.invoiceNumber = invoice.invoiceNumber;
    header.buyerName = invoice.buyerName;
    header.buyerPoBox = invoice.buyerPoBox;
    header.buyerAddress = invoice.buyerAddress;
    header.buyerCity = invoice.buyerCity;
    header.invoiceDate = invoice.invoiceDate;
    header.dateOrdered = invoice.dateOrdered;
    header.poNumber = invoice.poNumber;
    header.terms = invoice.terms;
    header.salesman = invoice.salesman;
    return header;
}

void printItemLine(TextFile& printer, const InvoiceLineRecord& line) {
    printer.writeText(QuantityIndent);
    printer.writeText(formatAmount(line.quantity, QuantityDecimals), QuantityWidth);
    position(printer, page_position::ProductCode);
    printer.writeText(line.productCode);
    position(printer, page_position::Description);
    printer.writeText(line.description);
    position(printer, page_position::UnitPrice);
    printAmountColumn(printer, line.unitPrice, UnitPriceWidth);
    position(printer, page_position::LineTotal);
    printAmountColumn(printer, line.lineAmount, AmountWidth);
    printer.writeLineEnd();
}

void keepInLineFields(InvoiceContext& invoice, const InvoiceLineRecord& line) {
    invoice.productCode = line.productCode;
    invoice.description = line.description;
    invoice.unitPrice = line.unitPrice;
    invoice.quantity = line.quantity;
    invoice.lineAmount = line.lineAmount;
    invoice.lineTax = line.lineTax;
}

void printTotalLine(TextFile& printer, std::string_view label, double amount) {
    position(printer, page_position::Totals);
    printer.writeText(label);
    printAmountColumn(printer, amount, AmountWidth);
    printer.writeLineEnd();
}

void printFoot(TextFile& printer, double subtotal, double tax, double shipping, double total,
               std::string_view comment) {
    solidRule(printer);
    printRule(printer, StarRuleFill, RuleIndent, RuleLength, Underlined);
    printer.writeLineEnd();
    printTotalLine(printer, SubtotalLabel, subtotal);
    printTotalLine(printer, TaxLabel, tax);
    // The whole shipping line is underlined: the line the total stands under.
    position(printer, page_position::Totals);
    printer.writeText(escp::UnderlineOn);
    printer.writeText(ShippingLabel);
    printAmountColumn(printer, shipping, AmountWidth);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
    printTotalLine(printer, TotalLabel, total);
    printer.writeLineEnd();
    solidRule(printer);
    printer.writeChar(LineFeed);
    printer.writeText(CommentIndent);
    printer.writeText(comment);
    printer.writeLineEnd();
    printer.writeChar(escp::FormFeed);
}

}  // namespace

void printInvoice(DataFiles& files, InvoiceContext& invoice) {
    TextFile& printer = files.printer;
    printer.create(PrinterDeviceName);

    // The company lines are read again, and the invoice in hand takes them:
    // the whole heading shows one setup, the one in force now (the same as
    // the window's unless the setup was changed while the window was open).
    const CompanyLines company = readCompanyLines(files);
    invoice.companyPoBox = company.poBox;
    invoice.companyAddress = company.address;
    invoice.companyCity = company.city;
    double printSubtotal = 0;
    double printTax = 0;
    double printTotal = 0;

    printCompanyBlock(printer, asTheWindowShows(company));
    printBuyerBlock(printer, invoice);

    files.printedLines = 0;
    TextFile& storedLines = files.invoiceLines;
    storedLines.openRead(InvoiceLinesFileName);
    // The archive is opened here, so that a missing one fails before the item
    // lines; the record reaches it whole or not at all when they are done.
    openArchiveForAppend(files);
    ArchiveRecord record;
    record.header = archiveHeaderOf(invoice);
    while (!storedLines.atEnd()) {
        ++files.printedLines;
        const InvoiceLineRecord line = readInvoiceLine(storedLines);
        keepInLineFields(invoice, line);
        printItemLine(printer, line);
        printSubtotal += line.lineAmount;
        printTax += line.lineTax;
        printTotal = printSubtotal + printTax + invoice.shipping;
        record.items.push_back(archiveItemOf(line, invoice.shipping));
    }
    record.grandTotal = printTotal;
    storedLines.close();
    finishArchiveRecord(files, record);

    // Fill the item area; an "aa21.yyy" with more lines than the area holds
    // gets no fill instead of an endless one.
    do {
        ++files.printedLines;
        printer.writeChar(LineFeed);
    } while (files.printedLines < ItemAreaLines);

    printFoot(printer, printSubtotal, printTax, invoice.shipping, printTotal, invoice.invoiceComment);

    writeLastInvoiceNumber(files, invoice.invoiceNumber);
}

}  // namespace invoicedesk
