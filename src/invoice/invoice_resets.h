#pragma once

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "system/clock.h"

namespace invoicedesk {

// The three resets of the invoice in hand, one for each step of starting an
// invoice.

// New invoice: no line entered, nothing totalled, the rows start at the top;
// "aa21.yyy" emptied and left open for writing (the lines are written to it
// until the invoice is totalled), "lines.yyy" emptied.
void resetForNewInvoice(InvoiceContext& context, DataFiles& files);

// Start of the header: terms "Net 30", today's date as the date ordered, no
// account number.
void resetHeader(InvoiceContext& context, const Clock& clock);

// Account lookup: the buyer's address lines and the product code emptied, the
// subtotal and tax 0. The buyer's name is left to the lookup.
void resetForAccountLookup(InvoiceContext& context);

inline constexpr std::string_view DefaultTerms = "Net 30";

}  // namespace invoicedesk
