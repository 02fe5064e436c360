#pragma once

#include <string>

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "ui/ui.h"

namespace invoicedesk {

// PRINT (206) of the invoice entry window: asks "Print how many copies ?" on
// the shared `copiesText` (its last answer is the prompt's initial text),
// converts it with toNumber and prints that many full copies with
// printInvoice (each a page, an archive record and the counter written), ends
// the printer job, then asks `invoiceWindow` to close. Cancel (or Escape, or
// the prompt closed) prints nothing and shows nothing: no page, no record, no
// number used, and the window stays open as it was.
//
// The copies are a piece of work (Ui::startWork, "Printing", "Printing copy k
// of n"): a stop chosen there ends the print after the copy in hand, every
// copy printed whole; the "Printing" box says how many were printed ("Printed
// 939 of 2000 copies of invoice 1001; each printed copy is archived."), and
// the window closes as after the last copy. A printer given up while it takes
// nothing ends as a failed write: FileFailure 101.
//
// An answer that is not a whole number from 1 to 32767 (0, empty, not a
// number, negative, with a fraction, larger) prints and archives nothing and
// shows the "Printing" box saying so; the window stays open, so that the
// invoice typed up is not lost. Throws FileFailure as the files do; after the
// first full copy `files.failureNotes` names the invoice as archived.
void printCopies(Ui& ui, DataFiles& files, InvoiceContext& invoice, std::string& copiesText,
                 WindowModel& invoiceWindow);

}  // namespace invoicedesk
