#pragma once

#include "data/data_files.h"
#include "invoice/invoice_context.h"

namespace invoicedesk {

// Prints one copy of the invoice in hand on the printer "LPT1", appends its
// ArchiveRecord to "aa22.yyy" and writes its number to "aa23.yyy".
//
// REQUIRES: the invoice has been totalled ("aa21.yyy" closed and complete,
// `shipping` set).
// The company lines are read again from "aa1.yyy" (and replace the company PO
// box, address and city line in `invoice`); the items are read back from
// "aa21.yyy" (the last one stays in the line fields of `invoice`). The totals
// on the page and in the archive are the print's own sums of the stored line
// amounts and taxes, not the window's. The archive record is collected while
// the page is printed and appended whole after the last item line, so a
// failure part-way never leaves half a record. The counter is written straight
// after the record, before the page foot, so that whatever fails later the
// counter holds the archived number. `files.printedLines` counts the
// item lines and the fill of the item area. The printer is left open.
// Throws FileFailure as the files do.
void printInvoice(DataFiles& files, InvoiceContext& invoice);

}  // namespace invoicedesk
