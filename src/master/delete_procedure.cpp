/*
 * Each call gets a fresh model; only the list kind, held by the caller, carries over.
 */
#include "master/delete_procedure.h"

#include <memory>

#include "master/delete_dialog_model.h"

namespace invoicedesk {

void runDeleteProcedure(Ui& ui, DataFiles& files, DeleteListKind& deleteListKind) {
    ui.runModalWindow(std::make_shared<DeleteDialogModel>(ui, files, deleteListKind));
}

}  // namespace invoicedesk
