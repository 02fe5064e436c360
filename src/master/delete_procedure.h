#pragma once

#include "data/data_files.h"
#include "master/delete_list_kind.h"
#include "ui/ui.h"

namespace invoicedesk {

// The Delete command: runs the delete dialog modally until it is cancelled.
// `deleteListKind` keeps what the list last held for the whole run.
void runDeleteProcedure(Ui& ui, DataFiles& files, DeleteListKind& deleteListKind);

}  // namespace invoicedesk
