#pragma once

#include "data/data_files.h"
#include "invoice/invoice_context.h"

namespace invoicedesk {

// Reads the stored lines back from "aa21.yyy" (which must be closed) and fills
// subtotal, taxableSubtotal, taxTotal, grandTotal and their texts. A line
// counts as taxed when its stored tax is not 0; the tax is the rate times the
// taxable subtotal; shipping is added as it stands. The line fields are left
// holding the last stored line.
void computeTotals(DataFiles& files, InvoiceContext& context);

// The shipping cost of a typed text: a text that is not one number, or a
// value too large to store, counts as 0.
double shippingOf(std::string_view shippingText);

}  // namespace invoicedesk
