/*
 * Drives the field dialog as a user would and checks its layout, its checks on OK, its ways out
 * and the limits on typing and pasting. Tests that call runFieldDialog are blocked until the
 * dialog ends, so the user's actions are queued beforehand as ModalAnswerer steps, which run in
 * order, one for each modal window that comes up. The typing and paste tests instead show a
 * FieldDialog without running it modally and work on its BoundedLineEdit directly. They all share
 * one small template with a wide and a narrow field.
 */
#include "ui/qt/field_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ui/qt/bounded_line_edit.h"
#include "ui/qt/qt_ui.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::ModalAnswerer;

// These ids tie a DialogField to its control in the template. Tests reach the edits by position in
// the field list instead, so edit(0) is the wide one and edit(1) the narrow one.
constexpr int WideEdit = 101;
constexpr int NarrowEdit = 102;
constexpr int OkId = 1;
constexpr int CancelId = 2;

// Positions and sizes are in dialog units, not pixels. The edits are 134 and 30 units wide, so the
// same text can fit one and overflow the other. The label has id -1, so it cannot be looked up by
// id.
DialogTemplate twoFieldTemplate() {
    return DialogTemplate{
        .name = "TWOFIELDS",
        .caption = "Two Fields",
        .x = 20,
        .y = 15,
        .width = 200,
        .height = 80,
        .hasCaption = true,
        .hasSystemMenu = true,
        .controls =
            {
                {ControlKind::Edit, WideEdit, 10, 10, 134, 13, ""},
                {ControlKind::Edit, NarrowEdit, 10, 30, 30, 13, ""},
                {ControlKind::DefaultButton, OkId, 100, 60, 32, 13, "OK"},
                {ControlKind::Button, CancelId, 40, 60, 32, 13, "Cancel"},
                {ControlKind::LeftStatic, -1, 150, 10, 40, 10, "Label"},
            },
    };
}

// A check that refuses a text holding "$" and writes down that it was asked.
DialogField refusingDollars(int controlId, std::vector<int>& asked, int field) {
    // An empty result accepts the text; a FieldRefusal carries the text and title of the box. The
    // check keeps a reference to asked, so that vector must outlive the fields. The 50 is the
    // field's character limit.
    return DialogField{controlId, 50, [&asked, field](std::string_view text) -> std::optional<FieldRefusal> {
                           asked.push_back(field);
                           if (text.find('$') == std::string_view::npos) return std::nullopt;
                           return FieldRefusal{"Invalid character", "Data error"};
                       }};
}

// A wrong window is closed as well as reported, because the blocked runFieldDialog call would
// otherwise keep the test waiting. The caller gets null then and must not go on.
FieldDialog* fieldDialogIn(QWidget& modal) {
    auto* dialog = qobject_cast<FieldDialog*>(&modal);
    if (!dialog) {
        ADD_FAILURE() << "expected the field dialog, got " << modal.metaObject()->className();
        ModalAnswerer::forceClose(modal);
    }
    return dialog;
}

// ASSERT_NE leaves just this function when the button is missing; the calling step carries on with
// the dialog still open.
void pressButton(FieldDialog& dialog, int id) {
    auto* button = dialog.controlAs<QPushButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    button->click();
}

// Checks the refusal box and closes it.
ModalAnswerer::Step expectRefusalBox() {
    // The box must be closed in each branch, since the dialog beneath gets its next step after it.
    return [](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box) {
            ADD_FAILURE() << "expected the refusal box, got " << modal.metaObject()->className();
            ModalAnswerer::forceClose(modal);
            return;
        }
        EXPECT_EQ(box->text(), "Invalid character");
        EXPECT_EQ(box->windowTitle(), "Data error");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    };
}

class FieldDialogTest : public testing::QtFixture<> {
protected:
    QtUi ui_;
};

// The results are rounded to the nearest pixel. Cutting off the fractions would give 99 instead of
// 100 for the first value, and 3 and 7 instead of 4 and 8 for the halves.
TEST(DialogUnitsTest, ConvertWithAQuarterCharacterWidthAndAnEighthCharacterHeight) {
    const DialogUnits units(7, 15);
    // 57 * 7 / 4 = 99.75, 103 * 15 / 8 = 193.125, 24 * 7 / 4 = 42, 14 * 15 / 8 = 26.25
    EXPECT_EQ(units.toPixels(57, 103, 24, 14), QRect(100, 193, 42, 26));
    // Halves round up: 2 * 7 / 4 = 3.5, 4 * 15 / 8 = 7.5
    EXPECT_EQ(units.toPixelsX(2), 4);
    EXPECT_EQ(units.toPixelsY(4), 8);
}

TEST_F(FieldDialogTest, ControlsAndTheDialogArePlacedInTheDialogFontsUnits) {
    QWidget owner;
    owner.setGeometry(100, 50, 400, 300);
    owner.show();
    const DialogTemplate dialogTemplate = twoFieldTemplate();
    TemplateDialog dialog(dialogTemplate, &owner);
    // The units are taken from the dialog's own font, so the expected pixels hold whatever font
    // the test machine has.
    const DialogUnits units = DialogUnits::of(dialog.font());
    EXPECT_EQ(units.baseY(), dialog.fontMetrics().height());

    EXPECT_EQ(dialog.size(), QSize(units.toPixelsX(200), units.toPixelsY(80)));
    // The template's position counts from the top left of the owner's client area, which
    // mapToGlobal turns into screen coordinates.
    EXPECT_EQ(dialog.pos(),
              owner.mapToGlobal(QPoint(0, 0)) + QPoint(units.toPixelsX(20), units.toPixelsY(15)));
    for (const ControlTemplate& control : dialogTemplate.controls) {
        // Controls without an id of their own, here the label, cannot be asked for by id.
        if (control.id < 0) continue;
        ASSERT_NE(dialog.control(control.id), nullptr) << control.id;
        EXPECT_EQ(dialog.control(control.id)->geometry(),
                  units.toPixels(control.x, control.y, control.width, control.height))
            << control.id;
    }
    EXPECT_TRUE(dialog.controlAs<QPushButton>(OkId)->isDefault());
    EXPECT_FALSE(dialog.controlAs<QPushButton>(CancelId)->isDefault());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

// OK is pressed three times. The first asks field 0, which refuses "a$"; the second asks field 0,
// now "a", and then field 1, which refuses "b$"; the third finds both accepted and ends the
// dialog. Each refusal puts a box between two visits to the dialog, which makes five steps in the
// queue.
TEST_F(FieldDialogTest, OkReportsOnlyTheFirstRefusalInCreationOrderAndSelectsThatField) {
    std::vector<int> asked;
    const std::vector<DialogField> fields{refusingDollars(WideEdit, asked, 0),
                                          refusingDollars(NarrowEdit, asked, 1)};
    FieldBuffer buffer{"a$", "b$"};
    ModalAnswerer answers;
    answers
        .then([](QWidget& modal) {
            if (auto* d = fieldDialogIn(modal)) pressButton(*d, OkId);
        })
        .then(expectRefusalBox())
        .then([&](QWidget& modal) {
            FieldDialog* dialog = fieldDialogIn(modal);
            if (!dialog) return;
            EXPECT_EQ(asked, std::vector<int>{0}) << "the second field was asked after the first refused";
            EXPECT_EQ(dialog->edit(0)->selectedText(), "a$");
            // The dialog's own focusWidget() is used because it names the focused child even when
            // the window is not the active one.
            EXPECT_EQ(dialog->focusWidget(), dialog->edit(0));
            dialog->edit(0)->setText("a");
            pressButton(*dialog, OkId);
        })
        .then(expectRefusalBox())
        .then([&](QWidget& modal) {
            FieldDialog* dialog = fieldDialogIn(modal);
            if (!dialog) return;
            EXPECT_EQ(dialog->edit(1)->selectedText(), "b$");
            EXPECT_EQ(dialog->focusWidget(), dialog->edit(1));
            dialog->edit(1)->setText("b");
            pressButton(*dialog, OkId);
        });
    EXPECT_EQ(ui_.runFieldDialog(twoFieldTemplate(), fields, buffer), DialogResult::Ok);
    // The corrected texts reach the caller's buffer once OK is accepted.
    EXPECT_EQ(buffer, (FieldBuffer{"a", "b"}));
}

TEST_F(FieldDialogTest, CancelEscapeAndClosingNeverCheckAndKeepTheBuffer) {
    const std::vector<std::function<void(FieldDialog&)>> ways{
        [](FieldDialog& d) { pressButton(d, CancelId); },
        [](FieldDialog& d) { QTest::keyClick(d.edit(0), Qt::Key_Escape); },
        [](FieldDialog& d) { d.close(); },
    };
    // Each way out gets a new record, buffer and answerer, so that nothing carries over from the
    // one before.
    for (std::size_t way = 0; way < ways.size(); ++way) {
        std::vector<int> asked;
        const std::vector<DialogField> fields{refusingDollars(WideEdit, asked, 0)};
        FieldBuffer buffer{"x$"};
        ModalAnswerer answers;
        answers.then([&](QWidget& modal) {
            if (FieldDialog* dialog = fieldDialogIn(modal)) {
                // Without this edit the test would prove little: a dialog that wrongly wrote its
                // text back would still leave "x$" in the buffer.
                dialog->edit(0)->setText("changed");
                ways[way](*dialog);
            }
        });
        EXPECT_EQ(ui_.runFieldDialog(twoFieldTemplate(), fields, buffer), DialogResult::Cancel) << way;
        EXPECT_TRUE(asked.empty()) << way;
        EXPECT_EQ(buffer, FieldBuffer{"x$"}) << way;
    }
}

// Return is sent to the edit, not to the button, so it has to reach the dialog's default button
// from there. That "Acme" is in the buffer shows that this took the OK path.
TEST_F(FieldDialogTest, EnterInAFieldIsOk) {
    std::vector<int> asked;
    const std::vector<DialogField> fields{refusingDollars(WideEdit, asked, 0)};
    FieldBuffer buffer{""};
    ModalAnswerer answers;
    answers.then([](QWidget& modal) {
        if (FieldDialog* dialog = fieldDialogIn(modal)) {
            QTest::keyClicks(dialog->edit(0), "Acme");
            QTest::keyClick(dialog->edit(0), Qt::Key_Return);
        }
    });
    EXPECT_EQ(ui_.runFieldDialog(twoFieldTemplate(), fields, buffer), DialogResult::Ok);
    EXPECT_EQ(buffer, FieldBuffer{"Acme"});
}

TEST_F(FieldDialogTest, TypingStopsWhenTheFieldIsFullOrAtItsLimit) {
    // The empty third member means the field has no check, so just the width and the 50-character
    // limit are at work.
    const std::vector<DialogField> fields{{WideEdit, 50, {}}, {NarrowEdit, 50, {}}};
    FieldDialog dialog(twoFieldTemplate(), fields, FieldBuffer{"", ""}, nullptr);
    dialog.show();

    // The narrow field is full long before 50 characters: it does not scroll.
    BoundedLineEdit* narrow = dialog.edit(1);
    QTest::keyClicks(narrow, QString(60, QChar('W')));
    // Well under 50 characters shows that the width stopped the typing and not the limit. The two
    // fits() checks then show that it stopped at the last possible place: one more W would be too
    // much.
    EXPECT_LT(narrow->text().size(), 20);
    EXPECT_GT(narrow->text().size(), 0);
    EXPECT_TRUE(narrow->fits(narrow->text()));
    EXPECT_FALSE(narrow->fits(narrow->text() + "W"));

    // Narrow letters fill the wide field only up to its 50-character limit.
    BoundedLineEdit* wide = dialog.edit(0);
    QTest::keyClicks(wide, QString(60, QChar('i')));
    EXPECT_EQ(wide->text(), QString(50, QChar('i')));

    // A character without a Windows-1252 byte cannot be typed.
    wide->clear();
    // Of the four characters, U+0141 and U+017A have no byte and are dropped one by one, while
    // U+00F3 and "d" are kept, so the typing goes on after a refused character.
    testing::typeText(wide, QString::fromUtf8("\u0141\u00F3d\u017A"));
    EXPECT_EQ(wide->text(), QString::fromUtf8("\u00F3d"));
}

// The width rule gives way up to ten characters: a field too narrow to show them takes them all
// the same, and refuses the eleventh.
TEST_F(FieldDialogTest, TenCharactersFitEveryFieldHoweverWideTheyAre) {
    const std::vector<DialogField> fields{{WideEdit, 50, {}}, {NarrowEdit, 50, {}}};
    FieldDialog dialog(twoFieldTemplate(), fields, FieldBuffer{"", ""}, nullptr);
    dialog.show();
    BoundedLineEdit* narrow = dialog.edit(1);
    for (const QString& ten : {QString("1234567890"), QString(10, QChar('W'))}) {
        narrow->clear();
        // Guards the test itself: if ten characters were visible at once, the width would not be
        // exceeded and the exception for them would go untested.
        ASSERT_FALSE(narrow->fitsVisibleWidth(ten)) << "the field is too narrow to show the rule";
        QTest::keyClicks(narrow, ten + "1");
        EXPECT_EQ(narrow->text(), ten) << "ten characters, and no eleventh beyond the width";
    }
}

TEST_F(FieldDialogTest, APasteTakesWhatFitsOfItsText) {
    const std::vector<DialogField> fields{{WideEdit, 50, {}}, {NarrowEdit, 50, {}}};
    FieldDialog dialog(twoFieldTemplate(), fields, FieldBuffer{"", ""}, nullptr);
    dialog.show();
    BoundedLineEdit* wide = dialog.edit(0);
    // Far longer than both the width and the limit allow, so each paste has to be cut.
    const QString pasted(5000, QChar('W'));
    struct Case {
        const char* rule;
        QString before;
        int selectFrom;
        int selectLength;  // 0: the cursor at selectFrom
        QString head;      // the text before the pasted part
        QString tail;      // and after it
    };
    // In the last case the selection covers "BC", so the paste replaces it and the result must be
    // "A", some number of Ws, and "D". The text on both sides of the cursor is kept whole, and
    // just the pasted part is shortened.
    const Case cases[] = {
        {"into an empty field", "", 0, 0, "", ""},
        {"between two characters", "AB", 1, 0, "A", "B"},
        {"over a selection", "ABCD", 1, 2, "A", "D"},
    };
    for (const Case& c : cases) {
        wide->setText(c.before);
        if (c.selectLength > 0) {
            wide->setSelection(c.selectFrom, c.selectLength);
        } else {
            wide->setCursorPosition(c.selectFrom);
        }
        QApplication::clipboard()->setText(pasted);
        wide->paste();
        const QString text = wide->text();
        ASSERT_TRUE(text.startsWith(c.head) && text.endsWith(c.tail)) << c.rule << ": " << text.toStdString();
        // Whatever is not head or tail came from the paste: a text of 20 characters with "A"
        // before and "D" after would have kept 18.
        const qsizetype kept = text.size() - c.head.size() - c.tail.size();
        // More than ten, so the cut came from the width and not from the ten-character allowance.
        EXPECT_GT(kept, 10) << c.rule;
        EXPECT_EQ(text, c.head + pasted.left(kept) + c.tail) << c.rule;
        EXPECT_TRUE(wide->fitsVisibleWidth(text)) << c.rule;
        // With one more W the text would be too wide, so the paste took as much as it could.
        EXPECT_FALSE(wide->fitsVisibleWidth(c.head + pasted.left(kept + 1) + c.tail)) << c.rule;
        // The cursor ends behind the pasted part and before the tail, as after an ordinary paste:
        // with "A" in front and 18 kept, at 19.
        EXPECT_EQ(wide->cursorPosition(), c.head.size() + kept) << c.rule;
    }

    // A pasted text of narrow letters stops at the field's limit.
    wide->clear();
    QApplication::clipboard()->setText(QString(5000, QChar('i')));
    wide->paste();
    EXPECT_EQ(wide->text(), QString(50, QChar('i')));

    // The program's own text is kept whole, however long.
    wide->setText(pasted.left(50));
    // setText is not held to the visible width as typing and pasting are, so a stored value is not
    // shortened by being shown. The 134 units hold 33.5 average characters, too few for fifty Ws,
    // while fifty is still within the field's limit.
    EXPECT_EQ(wide->text(), pasted.left(50));
}

}  // namespace
}  // namespace invoicedesk
