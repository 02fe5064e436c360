#include "printing/print_command.h"

#include "data/numbers.h"
#include "printing/copy_count.h"
#include "printing/print_invoice.h"

namespace invoicedesk {

void printCopies(Ui& ui, DataFiles& files, InvoiceContext& invoice, std::string& copiesText,
                 WindowModel& invoiceWindow) {
    // OK and Cancel are not told apart: Cancel keeps the last answer.
    ui.prompt(PrintingCaption, CopiesPromptText, copiesText, prompt_capacity::Copies);
    const std::optional<int> copies = wholeCopyCount(toNumber(copiesText).value);
    if (!copies) {
        // Closing the window here would lose the invoice typed up.
        showNothingPrinted(ui);
        return;
    }
    for (int copy = 1; copy <= *copies; ++copy) printInvoice(files, invoice);
    invoiceWindow.requestClose();
}

}  // namespace invoicedesk
