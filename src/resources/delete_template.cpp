/*
 * Describes the delete dialog: a list box on the left and, to its right, four buttons for choosing
 * what to list or for leaving.
 */
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

DialogTemplate deleteTemplate() {
    using K = ControlKind;
    namespace ids = delete_ids;
    // Every control here has an id, and Cancel uses the common CancelButtonId. The list ends at 91
    // (8 + 83), 20 units before the buttons.
    return DialogTemplate{
        .name = "DELETE",
        .caption = "Delete Procedure",
        .x = 30,
        .y = 49,
        .width = 188,
        .height = 123,
        .hasCaption = true,
        .hasSystemMenu = false,
        .controls =
            {
                {K::Button, ids::ListAccounts, 111, 13, 68, 12, "List Accounts"},
                {K::Button, ids::ListCodes, 111, 39, 68, 12, "List Codes"},
                {K::Button, ids::Invoices, 111, 65, 68, 12, "Invoices"},
                {K::Button, ids::Cancel, 111, 100, 68, 12, "Cancel"},
                // Bordered, vertical scroll bar, unsorted, reports selection changes.
                {K::ListBox, ids::List, 8, 8, 83, 73, ""},
            },
    };
}

}  // namespace invoicedesk
