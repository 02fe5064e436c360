#include "app/main_menu_commands.h"

#include "invoice/start_invoice.h"
#include "lookup/find_invoice.h"
#include "master/company_setup.h"
#include "master/delete_procedure.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "report/reset.h"

// Each function below calls one command of the core. The core functions have
// the same names one namespace up: they are called qualified.

namespace invoicedesk::main_menu {

void startInvoice(Ui& ui, AppState& state) { invoicedesk::startInvoice(ui, state.files, state.invoice); }

void findInvoice(Ui& ui, AppState& state) { invoicedesk::findInvoice(ui, state.files, state.invoice); }

void reportAndReset(Ui& ui, AppState& state) { invoicedesk::reportAndReset(ui, state.files); }

void runNewAccount(Ui& ui, AppState& state) {
    invoicedesk::runNewAccount(ui, state.files, state.newAccountFields);
}

void runProductCode(Ui& ui, AppState& state) {
    invoicedesk::runProductCode(ui, state.files, state.productCodeFields);
}

void runSetup(Ui& ui, AppState& state) {
    invoicedesk::runSetup(ui, state.files, state.setupFields, state.invoice);
}

void runDeleteProcedure(Ui& ui, AppState& state) {
    invoicedesk::runDeleteProcedure(ui, state.files, state.deleteListKind);
}

}  // namespace invoicedesk::main_menu
