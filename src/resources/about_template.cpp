#include "resources/dialog_templates.h"

namespace invoicedesk {

DialogTemplate aboutTemplate() {
    using K = ControlKind;
    constexpr int NoId = -1;
    // The OK button's id is 2, the id of Cancel: Enter and Escape both close the box.
    constexpr int OkId = 2;
    return DialogTemplate{
        .name = "ABOUT",
        .caption = "",
        .x = 18,
        .y = 6,
        .width = 140,
        .height = 120,
        .hasCaption = false,
        .hasSystemMenu = false,
        .controls =
            {
                {K::CenteredStatic, NoId, 10, 12, 120, 10, "Invoice Desk"},
                {K::CenteredStatic, NoId, 10, 26, 120, 10, "Version 1.0"},
                {K::CenteredStatic, NoId, 10, 44, 120, 26,
                 "Accounts, products and invoices for the small business"},
                {K::CenteredStatic, NoId, 10, 78, 120, 18, "Made by the Invoice Desk developers"},
                {K::DefaultButton, OkId, 57, 103, 24, 14, "OK"},
            },
    };
}

}  // namespace invoicedesk
