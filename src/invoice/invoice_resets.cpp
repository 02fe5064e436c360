#include "invoice/invoice_resets.h"

#include "invoice/invoice_window_layout.h"
#include "invoice/start_invoice.h"

namespace invoicedesk {

void resetForNewInvoice(InvoiceContext& context, DataFiles& files) {
    context.nextLineY = invoice_window::FirstRowBase;
    context.linesEntered = false;
    context.totalsShown = false;
    context.shipping = 0;
    context.subtotal = 0;

    // A file object that writes keeps its bytes until it is closed, so the
    // lines file is emptied on disk at once and then reopened to take the
    // lines of the new invoice.
    files.invoiceLines.create(InvoiceLinesFileName);
    files.invoiceLines.close();
    files.invoiceLines.openAppend(InvoiceLinesFileName);

    files.displayLines.create(DisplayLinesFileName);
    files.displayLines.close();
}

void resetHeader(InvoiceContext& context, const Clock& clock) {
    context.terms = std::string(DefaultTerms);
    setDateOrderedToday(context, clock);
    context.accountNumber.clear();
}

void resetForAccountLookup(InvoiceContext& context) {
    context.buyerPoBox.clear();
    context.buyerAddress.clear();
    context.buyerCity.clear();
    context.productCode.clear();
    context.subtotal = 0;
    context.taxTotal = 0;
}

}  // namespace invoicedesk
