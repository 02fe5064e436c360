#pragma once

#include "app/app_state.h"
#include "ui/ui.h"

// The commands of the main window's buttons, one function each. The main
// window runs every one of them through the command wrapper.
namespace invoicedesk::main_menu {

void startInvoice(Ui& ui, AppState& state);        // 101 "Invoice"
void findInvoice(Ui& ui, AppState& state);         // 102 "Find Invoice"
void reportAndReset(Ui& ui, AppState& state);      // 103 "Report"
void runNewAccount(Ui& ui, AppState& state);       // 105 "Accounts"
void runProductCode(Ui& ui, AppState& state);      // 106 "Product Code"
void runSetup(Ui& ui, AppState& state);            // 107 "Setup"
void runDeleteProcedure(Ui& ui, AppState& state);  // 108 "Delete"

}  // namespace invoicedesk::main_menu
