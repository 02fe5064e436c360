#pragma once

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "ui/message_texts.h"
#include "ui/ui.h"

namespace invoicedesk {

// The Invoice button of the main window. While an invoice entry window is
// open it refuses, before anything is emptied or reset: that window comes to
// the front with the box "An invoice is being entered. Print or close it
// first.". Otherwise: resets the invoice in hand, empties "aa21.yyy" and
// "lines.yyy", and asks for the header (askInvoiceHeader).
void startInvoice(Ui& ui, DataFiles& files, InvoiceContext& context);

// Asks for the account number, looks it up ("CANNOT FIND" with the typed text
// when it is not there, and nothing more is asked), then for the purchase-order
// number, the terms, the date ordered and the salesman, and opens the invoice
// entry window. Every prompt starts with what its field holds; Cancel keeps it.
void askInvoiceHeader(Ui& ui, DataFiles& files, InvoiceContext& context);

// The date ordered becomes today's date (3/7/1994).
void setDateOrderedToday(InvoiceContext& context, const Clock& clock);

// Looks `context.accountNumber` up in "dbase.yyy" (the whole line, case
// distinct, the first match). Found: the buyer's lines from the account and
// the company's lines from "aa1.yyy". An empty number is never found.
bool loadAccount(DataFiles& files, InvoiceContext& context);

// Opens the invoice entry window beside the main window and returns at once,
// numbered one above the larger of the counter "aa23.yyy" and the highest
// number in the archive (invoice_numbering.h). When that larger number is
// 2147483647 no number is left for the invoice: the stop box "The invoice
// numbers are used up: aa23.yyy holds 2147483647." (the archive's words when
// the counter holds less; caption "Invoice") is shown instead and no window
// opens.
void openInvoiceWindow(Ui& ui, DataFiles& files, InvoiceContext& context);

// True while an invoice entry window is open and has not been asked to close.
bool invoiceWindowIsOpen(InvoiceContext& context);

}  // namespace invoicedesk
