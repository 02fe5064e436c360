#include "lookup/reprint.h"

#include "data/fields.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "invoice/invoice_context.h"
#include "lookup/find_invoice.h"
#include "printing/copy_count.h"
#include "printing/escp_codes.h"

namespace invoicedesk {

namespace {

namespace pos = page_position;

// ESC C NUL 11: a page length of 11 inches.
constexpr char PageLengthCode[] = {escp::Escape, 'C', 0, 11};
constexpr std::string_view PageLengthElevenInches{PageLengthCode, sizeof PageLengthCode};
// FF, then CR LF.
void endPage(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(escp::FormFeed));
    printer.writeLineEnd();
}

constexpr unsigned char Blank = ' ';
constexpr unsigned char Asterisk = '*';
constexpr int RuleIndent = 2;
constexpr int RuleLength = 74;
constexpr std::string_view Underlined = "Y";

constexpr std::string_view CompanyIndent = "   ";
constexpr std::string_view BuyerIndent = "       ";
constexpr std::string_view QuantityIndent = "      ";
constexpr std::string_view CommentIndent = "                 ";
constexpr std::string_view ColumnHeading =
    "QUANITY     CODE         PRODUCT  DESCRIPTION        UNIT PRICE    TOTAL";

constexpr int PriceWidth = 5;
constexpr int AmountWidth = 9;
constexpr int BuyerNameWidth = 1;
// Item lines and empty lines together fill the item area to this depth.
constexpr int ItemAreaLines = 25;

constexpr std::size_t SetupLineCapacity = 255;
constexpr std::size_t NameLine = 0;
constexpr std::size_t PoBoxLine = 1;
constexpr std::size_t CommentLine = 5;

void lineFeed(TextFile& printer) { printer.writeChar(LineFeed); }

// The archive is read whole by the scan; nothing more is read from it.
std::optional<ArchiveRecord> findStoredRecord(DataFiles& files, double wantedNumber) {
    std::optional<ArchiveRecord> record = findArchivedInvoice(files.archive, wantedNumber);
    files.archive.close();
    return record;
}

}  // namespace

void printStoredHeader(DataFiles& files, const ViewedInvoice& view, const ArchiveHeader& header,
                       const std::string& companyName, bool companyHasPoBox) {
    TextFile& printer = files.printer;
    printer.writeText(PageLengthElevenInches);
    printer.writeText(escp::LeftMarginFour);
    lineFeed(printer);
    lineFeed(printer);
    printRule(printer, Blank, RuleIndent, RuleLength, Underlined);
    lineFeed(printer);

    // In the reprint the name's indent is double width, the PO box line's not.
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(CompanyIndent);
    printer.writeText(companyName);
    printer.writeLineEnd();
    if (companyHasPoBox) {
        printer.writeText(CompanyIndent);
        printer.writeText(escp::DoubleWidthLine);
        printer.writeText(view.company.poBox);
    }
    printer.writeLineEnd();
    printer.writeText(CompanyIndent);
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(view.company.address);
    printer.writeLineEnd();
    printer.writeText(CompanyIndent);
    printer.writeText(escp::DoubleWidthLine);
    printer.writeText(view.company.city);
    lineFeed(printer);
    lineFeed(printer);
    printRule(printer, Blank, RuleIndent, RuleLength, Underlined);
    lineFeed(printer);

    printer.writeText("   SOLD TO:");
    printer.writeLineEnd();
    printer.writeText(escp::absolutePosition(pos::NumberLabels));
    printer.writeText("INVOICE NO:  ");
    printer.writeText(formatInteger(header.invoiceNumber));
    printer.writeLineEnd();
    printer.writeText(BuyerIndent);
    printer.writeText(header.buyerName, BuyerNameWidth);
    printer.writeText(escp::absolutePosition(pos::DateLabels));
    printer.writeText("INVOICE DATE:  ");
    printer.writeText(header.invoiceDate);
    printer.writeLineEnd();
    if (!header.buyerPoBox.empty()) {
        printer.writeText(BuyerIndent);
        printer.writeText(header.buyerPoBox);
    }
    printer.writeText(escp::absolutePosition(pos::DateLabels));
    printer.writeText("DATE ORDERED:  ");
    printer.writeText(header.dateOrdered);
    printer.writeLineEnd();
    printer.writeText(BuyerIndent);
    printer.writeText(header.buyerAddress);
    printer.writeText(escp::absolutePosition(pos::NumberLabels));
    printer.writeText("ACCOUNT NO:  ");
    printer.writeText(header.accountNumber);
    printer.writeLineEnd();
    printer.writeText(BuyerIndent);
    printer.writeText(header.buyerCity);
    printer.writeText(escp::absolutePosition(pos::NumberLabels));
    printer.writeText(" PO NUMBER:  ");
    printer.writeText(header.poNumber);
    printer.writeLineEnd();
    printer.writeText(escp::absolutePosition(pos::NumberLabels));
    printer.writeText("     TERMS:  ");
    printer.writeText(header.terms);
    printer.writeLineEnd();
    lineFeed(printer);
    printRule(printer, Blank, RuleIndent, RuleLength, Underlined);
    printer.writeText(CompanyIndent);
    printer.writeText(escp::UnderlineOn);
    printer.writeText(ColumnHeading);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
}

void printStoredLine(DataFiles& files, const ArchiveItem& item) {
    TextFile& printer = files.printer;
    ++files.printedLines;
    printer.writeText(QuantityIndent);
    printer.writeText(formatAmount(item.quantity, 0));
    printer.writeText(escp::absolutePosition(pos::ProductCode));
    printer.writeText(item.productCode);
    printer.writeText(escp::absolutePosition(pos::Description));
    printer.writeText(item.description);
    printer.writeText(escp::absolutePosition(pos::UnitPrice));
    printer.writeText(formatAmount(item.unitPrice, 2), PriceWidth);
    printer.writeText(escp::absolutePosition(pos::LineTotal));
    printer.writeText(formatAmount(item.lineAmount, 2), AmountWidth);
    printer.writeLineEnd();
}

void printStoredFooter(DataFiles& files, const StoredSums& sums, const std::string& comment) {
    TextFile& printer = files.printer;
    // The item area is filled as on the first print: one line feed at a time,
    // the count tested after each, so a full area still gets one.
    do {
        ++files.printedLines;
        lineFeed(printer);
    } while (files.printedLines < ItemAreaLines);
    printRule(printer, Blank, RuleIndent, RuleLength, Underlined);
    printRule(printer, Asterisk, RuleIndent, RuleLength, Underlined);
    printer.writeLineEnd();
    const std::string totalsAt = escp::absolutePosition(pos::Totals);
    printer.writeText(totalsAt);
    printer.writeText("SUBTOTAL    $ ");
    printer.writeText(formatAmount(sums.subtotal, 2), AmountWidth);
    printer.writeLineEnd();
    printer.writeText(totalsAt);
    printer.writeText("TAX         $ ");
    printer.writeText(formatAmount(sums.tax, 2), AmountWidth);
    printer.writeLineEnd();
    printer.writeText(totalsAt);
    printer.writeText(escp::UnderlineOn);
    printer.writeText("SHIPPING    $ ");
    printer.writeText(formatAmount(sums.shipping, 2), AmountWidth);
    printer.writeText(escp::UnderlineOff);
    printer.writeLineEnd();
    printer.writeText(totalsAt);
    printer.writeText("TOTAL       $ ");
    printer.writeText(formatAmount(sums.total, 2), AmountWidth);
    printer.writeLineEnd();
    printer.writeLineEnd();
    printRule(printer, Blank, RuleIndent, RuleLength, Underlined);
    lineFeed(printer);
    printer.writeText(CommentIndent);
    printer.writeText(comment);
    printer.writeLineEnd();
}

void reprintInvoice(DataFiles& files, const ViewedInvoice& view, const ArchiveRecord& record) {
    // The company setup is read again for every copy.
    const SetupLines setup = readSetupLines(files, SetupLineCapacity);
    // The header is the one the view shows; the items and the total are the
    // record's as read again.
    printStoredHeader(files, view, view.record.header, setup[NameLine], !setup[PoBoxLine].empty());

    StoredSums sums;
    files.printedLines = 0;
    for (const ArchiveItem& item : record.items) {
        sums.subtotal += item.lineAmount;
        sums.tax += item.lineTax;
        sums.shipping = item.shipping;
        printStoredLine(files, item);
    }
    sums.total = record.grandTotal;
    printStoredFooter(files, sums, setup[CommentLine]);
    endPage(files.printer);
}

void reprintCopies(Ui& ui, DataFiles& files, InvoiceViewModel& view, std::string& copiesText) {
    files.printer.create(PrinterDeviceName);
    ui.prompt(PrintingCaption, CopiesPromptText, copiesText, prompt_capacity::Copies);
    const double copies = toNumber(copiesText).value;
    if (copies == 0) {
        files.printer.close();
        view.closeView();
        return;
    }
    const std::optional<int> copyCount = wholeCopyCount(copies);
    if (!copyCount) {
        files.printer.close();
        showNothingPrinted(ui);
        return;
    }
    const ViewedInvoice& invoice = view.invoice();
    // The record is looked up before anything is printed, so that a cleared
    // archive prints no half page.
    if (!findStoredRecord(files, invoice.wantedNumber)) {
        files.printer.close();
        ui.messageBox(formatInteger(invoice.record.header.invoiceNumber), CannotFindCaption,
                      MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    for (int copy = 1; copy <= *copyCount; ++copy) {
        // Found again for every copy.
        std::optional<ArchiveRecord> record = findStoredRecord(files, invoice.wantedNumber);
        if (!record) break;
        reprintInvoice(files, invoice, *record);
    }
    files.printer.close();
    view.closeView();
}

}  // namespace invoicedesk
