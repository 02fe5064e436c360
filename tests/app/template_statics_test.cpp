/*
 * Checks the labels that TemplateDialog makes from a dialog template. For each template the test
 * builds the dialog, pairs every static control with the QLabel of the same text, and compares the
 * label's font metrics and geometry with the control's rectangle, converted to pixels by the
 * dialog's own units.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <functional>
#include <string>

#include "resources/dialog_templates.h"
#include "ui/qt/template_dialog.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

// Every static text of the master-data dialogs is drawn whole at the dialog's
// font: on one line, inside its label, and a right-aligned label that needs
// more room than its rectangle has grown to the left only.
TEST(TemplateStatics, EveryOneLineLabelShowsItsWholeTextWithoutBreaking) {
    testing::testApplication();
    const std::function<DialogTemplate()> templates[] = {newAccountTemplate, productCodeTemplate,
                                                         setupTemplate, deleteTemplate};
    for (const auto& makeTemplate : templates) {
        const DialogTemplate dialogTemplate = makeTemplate();
        TemplateDialog dialog(dialogTemplate, nullptr);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        std::size_t statics = 0;
        for (const ControlTemplate& control : dialogTemplate.controls) {
            const bool isStatic = control.kind == ControlKind::LeftStatic ||
                                  control.kind == ControlKind::RightStatic ||
                                  control.kind == ControlKind::CenteredStatic;
            if (!isStatic) continue;
            // Counted so that the check after the loop finds a label that no static control
            // accounts for.
            ++statics;
            const QString text = QString::fromStdString(control.text);
            const std::string where = dialogTemplate.name + " \"" + control.text + "\"";
            QLabel* label = nullptr;
            for (QLabel* candidate : labels) {
                // Text is the only link between control and label; where several labels share a
                // text, the last one found is taken.
                if (candidate->text() == text) label = candidate;
            }
            ASSERT_NE(label, nullptr) << where;
            const QFontMetrics metrics(label->font());
            EXPECT_FALSE(label->wordWrap()) << where;
            // The contents rectangle leaves out the label's margins, so this is the room the text
            // really has.
            EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width()) << where;
            EXPECT_GE(label->contentsRect().height(), metrics.height()) << where;
            const QRect placed = dialog.units().toPixels(control.x, control.y, control.width, control.height);
            EXPECT_EQ(label->geometry().top(), placed.top()) << where;
            if (control.kind == ControlKind::RightStatic) {
                // With the right edge fixed, growth can only move the left one: a label at 100, 40
                // wide, whose text needs 50 must run from 90 to 139.
                EXPECT_EQ(label->geometry().right(), placed.right()) << where << ": the right edge stays";
            }
            if (label->width() > placed.width()) {
                EXPECT_EQ(label->width(), metrics.horizontalAdvance(text)) << where << ": grown just enough";
            }
        }
        EXPECT_EQ(static_cast<std::size_t>(labels.size()), statics) << dialogTemplate.name;
    }
}

}  // namespace
}  // namespace invoicedesk
