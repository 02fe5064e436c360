/*
 * Describes the dialog for a new product code: three entry fields with their labels, and the OK
 * and Cancel buttons.
 */
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

// The ids 601 to 603 are what the command finds the fields by, so both sides take them from the
// shared header.
DialogTemplate productCodeTemplate() {
    using K = ControlKind;
    namespace ids = product_code_ids;
    constexpr int NoId = -1;
    // The labels end at 84 or 85, just before the fields at 89.
    return DialogTemplate{
        .name = "PRODUCTCODE",
        .caption = "New Product Code",
        .x = 17,
        .y = 67,
        .width = 235,
        .height = 108,
        .hasCaption = true,
        .hasSystemMenu = true,
        .controls =
            {
                {K::Edit, ids::Code, 89, 26, 46, 13, ""},
                {K::Edit, ids::Description, 89, 44, 134, 13, ""},
                {K::Edit, ids::UnitPrice, 89, 63, 46, 13, ""},
                {K::DefaultButton, OkButtonId, 133, 92, 32, 13, "OK"},
                {K::Button, CancelButtonId, 81, 92, 32, 13, "Cancel"},
                {K::RightStatic, NoId, 11, 28, 74, 13, "Code Number:"},
                {K::RightStatic, NoId, 15, 45, 70, 15, "Product Description:"},
                {K::RightStatic, NoId, 8, 65, 76, 15, "Unit Price:"},
            },
    };
}

}  // namespace invoicedesk
