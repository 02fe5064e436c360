#pragma once

#include <optional>
#include <string>

#include "data/archive_file.h"
#include "data/data_files.h"
#include "data/setup_file.h"
#include "invoice/invoice_context.h"
#include "lookup/viewed_invoice.h"
#include "platform/ui.h"

namespace invoicedesk {

inline constexpr std::string_view FindCaption = "Invoice Number";
inline constexpr std::string_view FindPromptText = "Enter Invoice No:";
inline constexpr std::string_view CannotFindCaption = "CANNOT FIND";

// What a find located: the record, if one has the number asked for, and the
// company lines read after the search (also when nothing was found).
struct InvoiceFind {
    std::string invoiceNumberText;
    double wantedNumber = 0;
    std::optional<ArchiveRecord> record;
    CompanyLines company;
};

// Find Invoice (main window, 102). Asks "Enter Invoice No:" on
// `invoice.invoiceNumberText` (Cancel searches for the text it held), finds
// the first archive record with that number and opens an InvoiceViewModel
// showing it through `ui.openWindow`; otherwise shows the typed text in a
// "CANNOT FIND" box.
//
// With no invoice entry window open the find loads the invoice context as the
// invoice view always did: the account number, the four buyer lines and the
// invoice number (empty and 0 when nothing was found), the company's PO box,
// address and city lines, and, when a view opens, the header texts, the last
// item's line texts and the totals, so that the next invoice's prompts start
// with the viewed values. While an entry window is open the context is left
// untouched, the typed number included: the view gets its own copy only.
//
// Missing "aa22.yyy" or "aa1.yyy": FileFailure 2 (the latter also when nothing
// was found). Writes no file.
void findInvoice(Ui& ui, DataFiles& files, InvoiceContext& invoice);

// The prompt on `invoiceNumberText`, the archive scan and loadArchivedHeader.
// The archive file object is closed again.
InvoiceFind locateInvoice(Ui& ui, DataFiles& files, std::string& invoiceNumberText);

// Lines 1 to 4 of the company setup, read after the search; lines 2 to 4 cut
// to their capacity in the invoice context (24 characters), as the first
// print prints them. The name is kept whole.
CompanyLines loadArchivedHeader(DataFiles& files);

}  // namespace invoicedesk
