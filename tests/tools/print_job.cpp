// print-job: prints from the books in the current directory through the
// printer port the program makes (INVOICE_DESK_PRINTER, then the printer
// setting file), one job, as the program's commands print it:
//   print-job invoice ACCOUNT  a new invoice for ACCOUNT of the lines in
//                              "aa21.yyy", archived and counted as PRINT does
//   print-job reprint NUMBER   the archived invoice NUMBER, as its reprint
//   print-job report           the sales report
// Exits with the failure code on a file failure, 1 when the account or the
// invoice is not there, 2 on a wrong command line.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "data/account_file.h"
#include "data/counter_file.h"
#include "data/data_files.h"
#include "data/date_text.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "lookup/find_invoice.h"
#include "lookup/reprint.h"
#include "printing/print_invoice.h"
#include "report/sales_report.h"
#include "system/clock.h"
#include "system/file_failure.h"
#include "system/printer_device.h"
#include "system/printer_setting.h"

namespace {

using namespace invoicedesk;

// The header texts a user would have typed at the invoice's prompts.
void fillHeader(InvoiceContext& invoice, const std::string& today) {
    invoice.poNumber = "PO-1";
    invoice.terms = "Net 30";
    invoice.dateOrdered = today;
    invoice.invoiceDate = today;
    invoice.salesman = "DESK";
}

int printNewInvoice(DataFiles& files, const std::string& accountNumber) {
    const std::optional<AccountRecord> account = findAccount(files, accountNumber);
    if (!account) {
        std::cerr << "print-job: no account " << accountNumber << "\n";
        return 1;
    }
    InvoiceContext invoice;
    invoice.accountNumber = account->accountNumber;
    invoice.buyerName = account->accountName;
    invoice.buyerPoBox = account->accountPoBox;
    invoice.buyerAddress = account->accountAddress;
    invoice.buyerCity = account->accountCity;
    const CompanyLines company = readCompanyLines(files);
    invoice.companyName = company.name;
    const TaxAndComment taxAndComment = readTaxAndComment(files);
    invoice.taxRate = taxAndComment.taxRate;
    invoice.invoiceComment = taxAndComment.comment;
    invoice.invoiceNumber = readLastInvoiceNumber(files) + 1;
    invoice.invoiceNumberText = formatInteger(invoice.invoiceNumber);
    fillHeader(invoice, readDateText(files.clock));
    printInvoice(files, invoice);
    files.printer.close();
    return 0;
}

int printInvoiceCopy(DataFiles& files, const std::string& numberText) {
    ViewedInvoice view;
    view.invoiceNumberText = numberText;
    view.wantedNumber = std::strtod(numberText.c_str(), nullptr);
    std::optional<ArchiveRecord> record = findArchivedInvoice(files.archive, view.wantedNumber);
    files.archive.close();
    if (!record) {
        std::cerr << "print-job: no invoice " << numberText << " in the archive\n";
        return 1;
    }
    view.company = loadArchivedHeader(files);
    view.record = *record;
    files.printer.create(PrinterDeviceName);
    reprintInvoice(files, view, *record);
    files.printer.close();
    return 0;
}

int printReport(DataFiles& files) {
    files.printer.create("lpt1");
    printSalesReport(files);
    files.printer.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (!(((what == "invoice" || what == "reprint") && argc == 3) || (what == "report" && argc == 2))) {
        std::cerr << "usage: print-job invoice ACCOUNT | print-job reprint NUMBER | print-job report\n";
        return 2;
    }
    PosixFileSystem fileSystem;
    const std::optional<std::string> setting =
        printerDestinationSetting(std::getenv(PrinterEnvironmentVariable),
                                  printerSettingPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                                  std::getenv("HOME"), fileSystem);
    const auto port = makePrinterPortFromEnvironment(setting ? setting->c_str() : nullptr, fileSystem);
    SystemClock clock;
    DataFiles files(fileSystem, *port, clock);
    try {
        const int status = what == "invoice"   ? printNewInvoice(files, argv[2])
                           : what == "reprint" ? printInvoiceCopy(files, argv[2])
                                               : printReport(files);
        port->endJob(std::source_location::current());
        return status;
    } catch (const FileFailure& failure) {
        std::cerr << "print-job: runtime error " << failure.code() << "\n";
        return failure.code();
    }
}
