#include "invoice/totals.h"

#include <optional>

#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "invoice/invoice_window_model.h"
#include "invoice/line_item.h"
#include "invoice/typed_amount.h"
#include "ui/message_texts.h"

namespace invoicedesk {

void computeTotals(DataFiles& files, InvoiceContext& context) {
    context.taxTotal = 0;
    context.subtotal = 0;
    context.taxableSubtotal = 0;
    context.lineAmount = 0;
    for (const InvoiceLineRecord& line : readInvoiceLines(files)) {
        context.productCode = line.productCode;
        context.description = line.description;
        context.unitPrice = line.unitPrice;
        context.quantity = line.quantity;
        context.lineAmount = line.lineAmount;
        // Whether a line is taxed is decided by its stored tax: a tax that
        // rounded to 0.00 leaves the line out of the taxable subtotal.
        if (line.lineTax != 0) context.taxableSubtotal += line.lineAmount;
        context.subtotal += line.lineAmount;
        context.taxTotal += line.lineTax;
    }
    // The sums the page prints and the archive keeps, added in the same
    // order: the rate times the taxable subtotal can be a cent off the sum
    // of the line taxes, each rounded to cents when it was stored.
    context.grandTotal = (context.subtotal + context.taxTotal) + context.shipping;
    context.grandTotalText = formatMoney(context.grandTotal);
    context.subtotalText = formatMoney(context.subtotal);
    context.taxText = formatMoney(context.taxTotal);
}

void InvoiceWindowModel::totalInvoice() {
    if (!totalVisible_) return;
    if (!context_.linesEntered) {
        ui_.messageBox(NotReadyForTotalText, TotalCaption, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    // The shipping is asked while the invoice is still open for lines, so
    // that a shipping cost abandoned (Cancel in the prompt asked again) leaves
    // the invoice as it was: TOTAL, the list and "aa21.yyy" open for lines.
    const std::optional<double> shipping = askAmount(
        ui_, {ShippingPrompt.caption, ShippingPrompt.text, prompt_capacity::Shipping}, context_.shippingText);
    if (!shipping) return;
    files_.invoiceLines.close();
    // No line can be added from now on.
    productListExists_ = false;
    notifyChanged();

    context_.shipping = *shipping;
    readTaxRate(files_, context_);
    computeTotals(files_, context_);

    totalVisible_ = false;
    printVisible_ = true;
    drawTotals();
}

void InvoiceWindowModel::drawTotals() {
    context_.totalsShown = true;
    notifyChanged();
}

}  // namespace invoicedesk
