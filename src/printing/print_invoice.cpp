#include "printing/print_invoice.h"

#include <string>
#include <string_view>

#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/escp_codes.h"
#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "invoice/context_header_fields.h"
#include "invoice/display_capacity.h"
#include "printing/invoice_page.h"

namespace invoicedesk {
namespace {

namespace page = invoice_page;

// The first print right-aligns the quantity in three columns after four blanks.
constexpr std::string_view QuantityIndent = "    ";
constexpr int QuantityWidth = 3;

// The heading under the company name shows the lines as the invoice window
// holds them, cut to the window's capacities. The name's indent is single
// width, the PO box line's double width.
void printCompanyHeading(TextFile& printer, const CompanyLines& company) {
    const std::string poBox = shownThrough(company.poBox, display_capacity::CompanyPoBox);
    const std::string address = shownThrough(company.address, display_capacity::CompanyAddress);
    const std::string city = shownThrough(company.city, display_capacity::CompanyCity);
    page::printCompanyBlock(printer, {company.name, poBox, !poBox.empty(), address, city},
                            page::IndentWidth::Single, page::IndentWidth::Double);
}

ArchiveHeader archiveHeaderOf(const InvoiceContext& invoice) {
    ArchiveHeader header;
    for (const ContextHeaderField& field : ContextHeaderFields) header.*field.header = invoice.*field.context;
    header.invoiceNumber = invoice.invoiceNumber;
    return header;
}

void printItemLine(TextFile& printer, const InvoiceLineRecord& line) {
    printer.writeText(QuantityIndent);
    printer.writeText(formatQuantity(line.quantity), QuantityWidth);
    page::printItemColumns(printer, line.productCode, line.description, line.unitPrice, line.lineAmount);
}

void keepInLineFields(InvoiceContext& invoice, const InvoiceLineRecord& line) {
    invoice.productCode = line.productCode;
    invoice.description = line.description;
    invoice.unitPrice = line.unitPrice;
    invoice.quantity = line.quantity;
    invoice.lineAmount = line.lineAmount;
    invoice.lineTax = line.lineTax;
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
    page::PageTotals sums;
    sums.shipping = invoice.shipping;

    ArchiveRecord record;
    record.header = archiveHeaderOf(invoice);
    printCompanyHeading(printer, company);
    page::printBuyerBlock(printer, record.header);
    page::printColumnHeading(printer);

    files.printedLines = 0;
    TextFile& storedLines = files.invoiceLines;
    storedLines.openRead(InvoiceLinesFileName);
    // The archive is opened here, so that a missing one fails before the item
    // lines; the record reaches it whole or not at all when they are done.
    openArchiveForAppend(files);
    while (!storedLines.atEnd()) {
        ++files.printedLines;
        const InvoiceLineRecord line = readInvoiceLine(storedLines);
        keepInLineFields(invoice, line);
        printItemLine(printer, line);
        sums.subtotal += line.lineAmount;
        sums.tax += line.lineTax;
        sums.total = sums.subtotal + sums.tax + sums.shipping;
        record.items.push_back(archiveItemOf(line, invoice.shipping));
    }
    record.grandTotal = sums.total;
    storedLines.close();
    finishArchiveRecord(files, record);
    // The counter follows the record at once: a printer that stops taking the
    // foot must not leave the archived number free for the next invoice.
    writeLastInvoiceNumber(files, invoice.invoiceNumber);
    endArchiveAppend(files);
    // A failure from here on (the foot, the next copy, the end of the printer
    // job) leaves this invoice in the archive and the counter.
    files.failureNotes.archivedInvoice = invoice.invoiceNumber;

    page::printFoot(printer, files.printedLines, sums, invoice.invoiceComment);
    printer.writeChar(escp::FormFeed);
}

}  // namespace invoicedesk
