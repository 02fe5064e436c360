#include "lookup/reprint.h"

#include <memory>
#include <optional>
#include <source_location>

#include "data/escp_codes.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/line_reading.h"
#include "data/setup_file.h"
#include "invoice/invoice_context.h"
#include "lookup/find_invoice.h"
#include "printing/copy_count.h"
#include "printing/invoice_page.h"
#include "data/invoice_sums.h"

namespace invoicedesk {

namespace {

namespace page = invoice_page;

// FF, then CR LF.
void endPage(TextFile& printer) {
    printer.writeChar(static_cast<unsigned char>(escp::FormFeed));
    printer.writeLineEnd();
}

// The reprint writes the quantity unpadded after six blanks.
constexpr std::string_view QuantityIndent = "      ";

// Only the record printed is read past its header line 1, and of it only
// its items; nothing more is read from the archive.
std::optional<ArchiveRecord> findStoredRecord(DataFiles& files, double wantedNumber) {
    std::optional<ArchiveRecord> record =
        refindArchivedItems(files.archive, wantedNumber, &files.keptArchive);
    files.archive.close();
    return record;
}

}  // namespace

void printStoredHeader(DataFiles& files, const ViewedInvoice& view, const ArchiveHeader& header,
                       const std::string& companyName, bool companyHasPoBox) {
    TextFile& printer = files.printer;
    printer.writeText(escp::PageLengthElevenInches);
    // In the reprint the name's indent is double width, the PO box line's not.
    const CompanyLines& company = view.company;
    page::printCompanyBlock(printer,
                            {companyName, company.poBox, companyHasPoBox, company.address, company.city},
                            page::IndentWidth::Double, page::IndentWidth::Single);
    page::printBuyerBlock(printer, header);
    page::printColumnHeading(printer);
}

void printStoredLine(DataFiles& files, const ArchiveItem& item) {
    TextFile& printer = files.printer;
    ++files.printedLines;
    printer.writeText(QuantityIndent);
    printer.writeText(formatQuantity(item.quantity));
    page::printItemColumns(printer, item.productCode, item.description, item.unitPrice, item.lineAmount);
}

void printStoredFooter(DataFiles& files, const StoredSums& sums, const std::string& comment) {
    // The item area is filled as on the first print.
    page::printFoot(files.printer, files.printedLines, sums, comment);
}

void reprintInvoice(DataFiles& files, const ViewedInvoice& view, const ArchiveRecord& record) {
    // The company setup is read again for every copy.
    const SetupLines setup = readSetupLines(files, LineCapacity);
    // The header is the one the view shows; the items and the total are the
    // record's as read again.
    printStoredHeader(files, view, view.record.header, setup[setup_line::CompanyName],
                      !setup[setup_line::PoBox].empty());

    files.printedLines = 0;
    for (const ArchiveItem& item : record.items) printStoredLine(files, item);
    const InvoiceSums stored = sumsOf(record.items);
    StoredSums sums;
    sums.subtotal = stored.subtotal;
    sums.tax = stored.tax;
    sums.shipping = stored.shipping;
    sums.total = record.grandTotal;
    printStoredFooter(files, sums, setup[setup_line::Comment]);
    endPage(files.printer);
}

void reprintCopies(Ui& ui, DataFiles& files, InvoiceViewModel& view, std::string& copiesText) {
    files.printer.create(PrinterDeviceName);
    if (ui.prompt(PrintingCaption, CopiesPromptText, copiesText, prompt_capacity::Copies) ==
        DialogResult::Cancel) {
        files.printer.close();
        return;
    }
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
    std::optional<int> stoppedAfter;  // the copies printed before a stop
    {
        const std::unique_ptr<WorkProgress> progress = ui.startWork(PrintingCaption);
        const PrinterPort::WatchScope watched(files.printerPort, *progress);
        for (int copy = 1; copy <= *copyCount; ++copy) {
            if (!goOnWithCopy(*progress, copy, *copyCount)) {
                stoppedAfter = copy - 1;
                break;
            }
            // Found again for every copy.
            std::optional<ArchiveRecord> record = findStoredRecord(files, invoice.wantedNumber);
            if (!record) break;
            reprintInvoice(files, invoice, *record);
        }
        files.printer.close();
        files.printerPort.endJob(std::source_location::current());
    }
    if (stoppedAfter) {
        showStoppedPrint(ui,
                         stoppedReprintText(*stoppedAfter, *copyCount, invoice.record.header.invoiceNumber));
    }
    view.closeView();
}

}  // namespace invoicedesk
