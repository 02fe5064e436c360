#include "report/reset.h"

#include <memory>
#include <source_location>
#include <string>

#include "data/archive_backup.h"
#include "data/archive_file.h"
#include "report/report_progress.h"
#include "report/sales_report.h"
#include "ui/message_texts.h"

namespace invoicedesk {

namespace {

// The report opens the printer under the lower-case device name.
constexpr std::string_view ReportPrinterName = "lpt1";

bool confirmed(Ui& ui, std::string_view question) {
    return ui.messageBox(question, ResetCaption, MessageIcon::Exclamation, MessageButtons::YesNoCancel) ==
           Answer::Yes;
}

}  // namespace

void reportAndReset(Ui& ui, DataFiles& files) {
    SalesReportSummary summary;
    {
        const std::unique_ptr<WorkProgress> progress = ui.startWork(SalesReportCaption);
        const PrinterPort::WatchScope watched(files.printerPort, *progress);
        files.printer.create(ReportPrinterName);
        summary = printSalesReport(files, progress.get());
        // The report is out of the printer before the user is asked whether it
        // printed properly.
        files.printerPort.endJob(std::source_location::current());
    }
    // A report that does not hold every record must never lead to clearing
    // the archive by one Yes.
    if (summary.stopped) {
        ui.messageBox(ReportStoppedText, SalesReportCaption, MessageIcon::Information, MessageButtons::Ok);
        return;
    }

    std::string question(AfterReportQuestion);
    // Records the report could not show would otherwise be cleared unseen.
    if (summary.unlistedRecords > 0) {
        question += '\n';
        if (summary.unlistedRecords == 1) {
            question += OneUnlistedNote;
        } else {
            question += std::to_string(summary.unlistedRecords);
            question += UnlistedNote;
        }
    }
    if (confirmed(ui, question)) clearArchive(files);
}

void confirmReset(Ui& ui, DataFiles& files) {
    if (confirmed(ui, WithoutReportQuestion)) clearArchive(files);
}

void clearArchive(DataFiles& files) {
    backUpArchive(files.fileSystem, files.clock.now());
    writeEmptyArchive(files);
}

}  // namespace invoicedesk
