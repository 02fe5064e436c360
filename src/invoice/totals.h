#pragma once

#include "data/data_files.h"
#include "invoice/invoice_context.h"

namespace invoicedesk {

// Reads the stored lines back from "aa21.yyy" (which must be closed) and fills
// subtotal, taxableSubtotal, taxTotal, grandTotal and their texts: the figures
// the printed page and the archive record will hold. The tax is the sum of
// the stored line taxes; a line counts in the taxable subtotal when its stored
// tax is not 0; shipping is added as it stands. The line fields are left
// holding the last stored line.
void computeTotals(DataFiles& files, InvoiceContext& context);

}  // namespace invoicedesk
