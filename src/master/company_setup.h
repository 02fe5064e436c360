#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/setup_file.h"
#include "invoice/invoice_context.h"
#include "ui/ui.h"

namespace invoicedesk {

// The Setup dialog's field buffer holds the lines of "aa1.yyy" in file order:
// its slots are the line numbers.
namespace setup_slot = setup_line;

// The fields of "DATADIALOG", each at the slot of the line it shows; the Tax
// field also refuses a text that is not a number.
std::vector<DialogField> setupFieldsOf();

// The text of the "Setup Data Entered" box for the buffer's values.
std::string setupConfirmation(const FieldBuffer& fields);

// The lines written to "aa1.yyy" for the buffer's values: the post-office box
// line gets "PO Box " before a non-empty text that does not begin with it.
SetupLines setupLinesOf(const FieldBuffer& fields);

// The Setup command: loads `setupFields` from "aa1.yyy" (missing file: 2,
// before anything is shown), runs "DATADIALOG", asks for confirmation and, on
// Yes only, writes "aa1.yyy" anew and reloads the tax rate and the comment
// into `invoice`.
void runSetup(Ui& ui, DataFiles& files, FieldBuffer& setupFields, InvoiceContext& invoice);

}  // namespace invoicedesk
