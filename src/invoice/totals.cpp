#include "invoice/totals.h"

#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "invoice/invoice_window_model.h"
#include "invoice/line_item.h"
#include "ui/message_texts.h"

namespace invoicedesk {

double shippingOf(std::string_view shippingText) {
    const double shipping = toNumber(shippingText).value;
    return isStorableAmount(shipping) ? shipping : 0.0;
}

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
    }
    // The rate times the taxable subtotal, not the sum of the stored taxes.
    context.taxTotal = context.taxableSubtotal * context.taxRate;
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
    files_.invoiceLines.close();
    // No line can be added from now on.
    productListExists_ = false;
    notifyChanged();

    ui_.prompt("Shipping", "Enter the shipping cost:", context_.shippingText, prompt_capacity::Shipping);
    // The box shows the text as typed; a text that is not a number counts 0.
    context_.shipping = shippingOf(context_.shippingText);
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
