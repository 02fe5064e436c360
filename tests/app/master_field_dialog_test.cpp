/*
 * Runs the account, product code and setup dialogs through the Qt Ui and compares the data files
 * and field buffers afterwards. Each run call blocks until its last dialog or box is closed, so
 * the ModalScript steps that play the user are queued before it, in the order the modals will
 * appear. A refused entry brings an error box and then the dialog again, and an accepted one a box
 * that asks for a Yes.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "master/company_setup.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "modal_script.h"
#include "resources/master_control_ids.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "ui/qt/bounded_line_edit.h"
#include "ui/qt/field_dialog.h"
#include "ui/qt/qt_ui.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::FE;
using testing::ModalScript;

// The expected record of an account with only a number and a name. The number leads here although
// it is the dialog's last field: account("A1", "Acme") is A1, a line end, Acme and four FE, with
// nothing between them because the other fields are empty.
std::string account(const std::string& number, const std::string& name) {
    return number + CrLf + name + FE + FE + FE + FE;
}

// The master-data dialogs, built by the Qt Ui from their templates.
class MasterFieldDialogTest : public testing::QtFixture<testing::TempDirTest> {
protected:
    // Sends one key press per character, so the edit's own limits on typed input apply. The key
    // code is 0 because the character travels in the event's text. sendEvent() delivers at once,
    // so the text can be read straight afterwards.
    static void typeInto(QWidget* edit, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    QtUi ui_;
};

TEST_F(MasterFieldDialogTest, NewAccountRefusesUntilMendedThenStores) {
    writeFile("dbase.yyy", "");
    // Five fields in the order of the dialog's edits: the name is at 0 and the account number at
    // 4.
    FieldBuffer buffer(5);
    std::vector<std::string> seen;
    bool numberSelected = false;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Start New Account");
            dialog->edit(0)->setText("Acme");
            // The hyphen is what the first refusal is about.
            dialog->edit(4)->setText("A-1");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<FieldDialog>([&numberSelected](FieldDialog* dialog) {
            // The refused text comes back selected, so that typing replaces it. The result is
            // stored here and checked after the run.
            numberSelected = dialog->edit(4)->selectedText() == "A-1";
            // Twelve letters and digits: they pass the character check and fail the limit of 10.
            dialog->edit(4)->setText("A12345678901");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            dialog->edit(4)->setText("A1");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        // Yes confirms the shown data; the record is stored after that.
        script.answerBox(QMessageBox::Yes, &seen);
        runNewAccount(ui_, files_, buffer);
    }
    EXPECT_TRUE(numberSelected);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Data error: Invalid character");
    EXPECT_EQ(seen[1], "Data error: At most 10 characters");
    // The 26 characters are the box's title and the ": " that answerBox puts after it; the text
    // that follows is left unchecked.
    EXPECT_EQ(seen[2].substr(0, 26), "New Account Data Entered: ");
    EXPECT_EQ(readFile("dbase.yyy"), account("A1", "Acme"));
    EXPECT_EQ(buffer, (FieldBuffer{"Acme", "", "", "", "A1"}));
}

TEST_F(MasterFieldDialogTest, CancelNeverChecksAndKeepsTheBuffer) {
    writeFile("dbase.yyy", "");
    // Filled in beforehand, so the test can tell a kept buffer from an emptied one.
    FieldBuffer buffer{"Old", "", "", "", "X1"};
    {
        ModalScript script;
        // The only step: an error or confirmation box after Escape would find none left and fail
        // the test.
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->edit(0)->text(), "Old");  // the buffer is shown
            dialog->edit(0)->setText("Bad & Co");
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        });
        runNewAccount(ui_, files_, buffer);
    }
    EXPECT_EQ(buffer, (FieldBuffer{"Old", "", "", "", "X1"}));
    EXPECT_EQ(readFile("dbase.yyy"), "");
}

TEST_F(MasterFieldDialogTest, ProductCodeFieldTakesNoMoreThanItsWidthShows) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    FieldBuffer buffer(3);
    // Both start at -1, so the checks below fail if the dialog step never ran.
    int codeLength = -1;
    int descriptionLength = -1;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([&](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "New Product Code");
            // Wide letters reach the field's width first, narrow ones its character limit, so the
            // two edits test different limits.
            typeInto(dialog->edit(0), QString(50, 'W'));
            typeInto(dialog->edit(1), QString(60, 'i'));
            codeLength = static_cast<int>(dialog->edit(0)->text().size());
            descriptionLength = static_cast<int>(dialog->edit(1)->text().size());
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        });
        runProductCode(ui_, files_, buffer);
    }
    // The 46-unit code field is full long before 50 wide letters.
    EXPECT_GT(codeLength, 0);
    // A loose bound, since the exact number of letters that fit depends on the font.
    EXPECT_LT(codeLength, 20);
    // The 50-character limit holds where the width would take more.
    EXPECT_EQ(descriptionLength, 50);
}

TEST_F(MasterFieldDialogTest, SetupShowsTheFileAndRefusesATaxThatIsNoNumber) {
    writeFile("aa1.yyy",
              "Acme" + CrLf + "PO Box 9" + CrLf + "1 Main" + CrLf + "Town" + CrLf + "0.05" + CrLf + "Thanks");
    FieldBuffer buffer(6);
    InvoiceContext invoice;
    std::vector<std::string> seen;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "INVOICE  SETUP");
            EXPECT_EQ(dialog->edit(1)->text(), "PO Box 9");
            // Only the tax field is spoiled, so the refusal can come from nothing else.
            dialog->edit(4)->setText("five");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->edit(4)->selectedText(), "five");
            dialog->edit(4)->setText("0.06");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Yes, &seen);
        runSetup(ui_, files_, buffer, invoice);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Data error: The tax rate must be a number");
    // Only the fifth line differs from the planted file; the last line still has no line end.
    EXPECT_EQ(readFile("aa1.yyy"),
              "Acme" + CrLf + "PO Box 9" + CrLf + "1 Main" + CrLf + "Town" + CrLf + "0.06" + CrLf + "Thanks");
    // The rate also reaches the invoice context as a number, not just the file as text.
    EXPECT_DOUBLE_EQ(invoice.taxRate, 0.06);
}

}  // namespace
}  // namespace invoicedesk
