/*
 * Describes the setup dialog as plain data: six entry fields with ids shared with the command that
 * runs it, two buttons, and six labels.
 */
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

DialogTemplate setupTemplate() {
    using K = ControlKind;
    namespace ids = setup_ids;
    // Marks the labels, which have no id of their own to be looked up by.
    constexpr int NoId = -1;
    // Designated initializers must follow the member order of DialogTemplate. The labels all end
    // at 76 (2 + 74, 34 + 42), 4 units before the fields at 80, so a label's x and width change
    // together.
    return DialogTemplate{
        .name = "DATADIALOG",
        .caption = "INVOICE  SETUP",
        .x = 14,
        .y = 28,
        .width = 229,
        .height = 163,
        .hasCaption = true,
        .hasSystemMenu = true,
        .controls =
            {
                {K::Edit, ids::CompanyName, 80, 10, 134, 13, ""},
                {K::Edit, ids::PoBox, 80, 28, 134, 13, ""},
                {K::Edit, ids::Address, 80, 47, 134, 13, ""},
                {K::Edit, ids::City, 80, 66, 134, 13, ""},
                {K::Edit, ids::Tax, 80, 87, 49, 13, ""},
                {K::Edit, ids::Comment, 80, 109, 134, 13, ""},
                {K::DefaultButton, OkButtonId, 121, 146, 32, 13, "OK"},
                {K::Button, CancelButtonId, 70, 146, 32, 13, "Cancel"},
                {K::RightStatic, NoId, 2, 12, 74, 8, "Your Company Name:"},
                {K::RightStatic, NoId, 34, 29, 42, 8, "PO Number:"},
                {K::RightStatic, NoId, 40, 49, 36, 8, "Address:"},
                {K::RightStatic, NoId, 23, 68, 53, 8, "City, State, Zip:"},
                {K::RightStatic, NoId, 51, 89, 25, 8, "Tax:"},
                {K::RightStatic, NoId, 27, 112, 49, 8, "Comment:"},
            },
    };
}

}  // namespace invoicedesk
