#include "resources/dialog_templates.h"

#include <gtest/gtest.h>

#include "master/company_setup.h"
#include "master/new_account.h"
#include "master/product_code.h"

namespace invoicedesk {
namespace {

std::vector<int> editIds(const DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const auto& control : dialog.controls) {
        if (control.kind == ControlKind::Edit) ids.push_back(control.id);
    }
    return ids;
}

std::vector<int> fieldIds(const std::vector<DialogField>& fields) {
    std::vector<int> ids;
    for (const auto& field : fields) ids.push_back(field.controlId);
    return ids;
}

// The fields are bound to the buffer slots in creation order; that order must
// be the order of the template's edits, or a text lands in the wrong slot.
TEST(DialogTemplatesTest, FieldsFollowTheTemplateEdits) {
    EXPECT_EQ(fieldIds(newAccountFieldsOf()), editIds(newAccountTemplate()));
    EXPECT_EQ(fieldIds(newAccountFieldsOf()), (std::vector<int>{109, 111, 113, 115, 117}));
    EXPECT_EQ(fieldIds(productCodeFieldsOf()), editIds(productCodeTemplate()));
    EXPECT_EQ(fieldIds(productCodeFieldsOf()), (std::vector<int>{601, 602, 603}));
    EXPECT_EQ(fieldIds(setupFieldsOf()), editIds(setupTemplate()));
    EXPECT_EQ(fieldIds(setupFieldsOf()), (std::vector<int>{109, 111, 113, 115, 117, 119}));
}

TEST(DialogTemplatesTest, DeleteDialogHasNoSystemMenuAndNoOk) {
    DialogTemplate dialog = deleteTemplate();
    EXPECT_EQ(dialog.caption, "Delete Procedure");
    EXPECT_FALSE(dialog.hasSystemMenu);
    for (const auto& control : dialog.controls) EXPECT_NE(control.kind, ControlKind::DefaultButton);
}

}  // namespace
}  // namespace invoicedesk
