#pragma once

#include <string>

#include "data/archive_file.h"
#include "data/data_files.h"
#include "lookup/invoice_view_model.h"
#include "printing/invoice_page.h"
#include "ui/ui.h"

namespace invoicedesk {

// PRINT (303) of the invoice view window: asks "Print how many copies ?" on
// the shared `copiesText` (its last answer is the initial text) and prints
// that many copies of the view's own invoice on "LPT1", each from the archive
// record found again by the view's number. No file is written. Afterwards the
// printer job is ended and the view asked to close.
// The copies are a piece of work as the invoice print's are (printCopies): a
// stop ends the reprint after the copy in hand, the "Printing" box says how
// many were printed ("Printed 3 of 10 copies of invoice 1001."), and the
// view closes.
//
// - Cancel (Escape, the prompt closed): nothing printed, no box, the view
//   stays open.
// - 0, an empty text or a text that is not a number: nothing printed, the view
//   closes (the invoice stays in the archive).
// - Any other answer that is not a whole number from 1 to 32767: nothing
//   printed, the "Printing" box saying so, the view stays open.
// - The record no longer in the archive (cleared meanwhile): nothing printed,
//   a "CANNOT FIND" box with the invoice number, the view stays open.
// Missing "aa1.yyy" or "aa22.yyy": FileFailure 2.
void reprintCopies(Ui& ui, DataFiles& files, InvoiceViewModel& view, std::string& copiesText);

// One copy of `record` as `view` shows it; the company name, the emptiness of
// its PO box line and the comment are read again from "aa1.yyy".
void reprintInvoice(DataFiles& files, const ViewedInvoice& view, const ArchiveRecord& record);

// The parts of the reprinted page, written to the open printer.
void printStoredHeader(DataFiles& files, const ViewedInvoice& view, const ArchiveHeader& header,
                       const std::string& companyName, bool companyHasPoBox);
void printStoredLine(DataFiles& files, const ArchiveItem& item);
// The foot's sums: the subtotal and tax are the sums of the stored line
// amounts and taxes, the shipping is the stored shipping of the last item, the
// total the stored grand total.
using StoredSums = invoice_page::PageTotals;
void printStoredFooter(DataFiles& files, const StoredSums& sums, const std::string& comment);

}  // namespace invoicedesk
