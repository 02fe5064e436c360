/*
 * Runs the modal About dialog with no fields and an empty buffer.
 */
#include "app/about_box.h"

#include "resources/dialog_templates.h"

namespace invoicedesk {

void showAboutBox(Ui& ui) {
    FieldBuffer noFields;
    ui.runFieldDialog(aboutTemplate(), {}, noFields);
}

}  // namespace invoicedesk
