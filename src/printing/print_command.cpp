#include "printing/print_command.h"

#include <memory>
#include <optional>
#include <source_location>

#include "data/numbers.h"
#include "printing/copy_count.h"
#include "printing/print_invoice.h"

namespace invoicedesk {

void printCopies(Ui& ui, DataFiles& files, InvoiceContext& invoice, std::string& copiesText,
                 WindowModel& invoiceWindow) {
    // Cancel is the user's no: printing the answer kept in the buffer would
    // spend paper and an invoice number against it.
    if (ui.prompt(PrintingCaption, CopiesPromptText, copiesText, prompt_capacity::Copies) ==
        DialogResult::Cancel) {
        return;
    }
    const std::optional<int> copies = wholeCopyCount(toNumber(copiesText).value);
    if (!copies) {
        // Closing the window here would lose the invoice typed up.
        showNothingPrinted(ui);
        return;
    }
    std::optional<int> stoppedAfter;  // the copies printed before a stop
    {
        // The job ends inside the work, so that a command that holds on to it
        // is waited for with the dialog and its Cancel.
        const std::unique_ptr<WorkProgress> progress = ui.startWork(PrintingCaption);
        const PrinterPort::WatchScope watched(files.printerPort, *progress);
        for (int copy = 1; copy <= *copies; ++copy) {
            if (!goOnWithCopy(*progress, copy, *copies)) {
                stoppedAfter = copy - 1;
                break;
            }
            printInvoice(files, invoice);
        }
        files.printerPort.endJob(std::source_location::current());
    }
    if (stoppedAfter) showStoppedPrint(ui, stoppedPrintText(*stoppedAfter, *copies, invoice.invoiceNumber));
    // Also after a stop: the copies printed are archived and counted.
    invoiceWindow.requestClose();
}

}  // namespace invoicedesk
