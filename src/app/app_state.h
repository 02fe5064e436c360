#pragma once

#include <string>

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "master/company_setup.h"
#include "master/delete_list_kind.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "system/clock.h"
#include "ui/ui.h"

namespace invoicedesk {

// The one application state object, made in main and passed by reference.
struct AppState {
    AppState(FileSystem& fileSystem, PrinterPort& printerPort, const Clock& clock)
        : files(fileSystem, printerPort, clock) {}

    DataFiles files;
    InvoiceContext invoice;
    // The number of copies, shared by the invoice print and the reprint.
    std::string copiesText;
    DeleteListKind deleteListKind = DeleteListKind::None;
    // The field buffers of the three master-data dialogs, kept for the run.
    FieldBuffer newAccountFields = FieldBuffer(new_account_slot::Count);
    FieldBuffer productCodeFields = FieldBuffer(product_code_slot::Count);
    FieldBuffer setupFields = FieldBuffer(setup_slot::Count);
    bool aboutShown = false;
    // Shown once after the About box of the first paint (empty: nothing).
    std::string newBooksNote;
};

}  // namespace invoicedesk
