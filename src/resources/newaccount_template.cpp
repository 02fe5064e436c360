/*
 * Describes the dialog for a new account: five entry fields, OK and Cancel, and a label to the
 * left of each field.
 */
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

// The field ids repeat numbers of the setup dialog, where 117 is the tax field and not the account
// number, so an id has meaning only together with its dialog.
DialogTemplate newAccountTemplate() {
    using K = ControlKind;
    namespace ids = new_account_ids;
    constexpr int NoId = -1;
    // The labels end between 94 and 97, before the fields at 101; a wider label would run into its
    // field.
    return DialogTemplate{
        .name = "NEWACCOUNT",
        .caption = "Start New Account",
        .x = 20,
        .y = 15,
        .width = 258,
        .height = 147,
        .hasCaption = true,
        .hasSystemMenu = true,
        .controls =
            {
                {K::Edit, ids::Name, 101, 21, 134, 13, ""},
                {K::Edit, ids::PoBox, 101, 39, 134, 13, ""},
                {K::Edit, ids::Address, 101, 58, 134, 13, ""},
                {K::Edit, ids::City, 101, 77, 134, 13, ""},
                {K::Edit, ids::AccountNumber, 101, 99, 134, 13, ""},
                {K::DefaultButton, OkButtonId, 149, 127, 32, 13, "OK"},
                {K::Button, CancelButtonId, 93, 127, 32, 13, "Cancel"},
                {K::RightStatic, NoId, 23, 23, 74, 13, "New Company Name:"},
                {K::RightStatic, NoId, 27, 40, 68, 15, "PO Number:"},
                {K::RightStatic, NoId, 20, 60, 74, 15, "Address:"},
                {K::RightStatic, NoId, 28, 79, 67, 14, "City, State, Zip:"},
                {K::RightStatic, NoId, 28, 101, 67, 14, "Account Number:"},
            },
    };
}

}  // namespace invoicedesk
