#include "app/delete_dialog_view.h"

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "master/company_setup.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "platform/qt/bounded_line_edit.h"
#include "platform/qt/field_dialog.h"
#include "platform/qt/qt_ui.h"
#include "platform_qt/qt_test_support.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk {
namespace {

using testing::FE;
using testing::ScriptedUser;
const std::string CRLF = "\r\n";

// The modal widgets that appear while a test runs a nested loop, answered in
// order by the ModalAnswerer: each step checks that the widget in front is of
// its kind and acts on it. A modal of another kind, one left open past the
// deadline or one no step is left for fails the test and is closed, so that
// the loop under test always returns.
class ModalScript {
public:
    void onBox(std::function<void(QMessageBox*)> act) {
        answers_.then(testing::expectModal<QMessageBox>([act](QMessageBox& box) { act(&box); }));
    }
    template <typename Dialog>
    void onDialog(std::function<void(Dialog*)> act) {
        answers_.then(testing::expectModal<Dialog>([act](Dialog& dialog) { act(&dialog); }));
    }
    // Records the box and presses `button`.
    void answerBox(QMessageBox::StandardButton button, std::vector<std::string>* seen = nullptr) {
        onBox([button, seen](QMessageBox* box) {
            if (seen) seen->push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            QAbstractButton* pressed = box->button(button);
            if (!pressed) {
                ADD_FAILURE() << "the box \"" << box->text().toStdString() << "\" has not the button asked for";
                testing::ModalAnswerer::forceClose(*box);
                return;
            }
            pressed->click();
        });
    }

private:
    testing::ModalAnswerer answers_;
};

std::string account(const std::string& number, const std::string& name) {
    return number + CRLF + name + FE + FE + FE + FE;
}

class DeleteDialogViewTest : public testing::TempDirTest {
protected:
    DeleteDialogViewTest() {
        testing::testApplication();
        writeFile("dbase.yyy", account("A100", "Acme") + CRLF + account("B200", "Bolt") + CRLF +
                                   account(std::string(30, '7'), "Long"));
        writeFile("aa2.yyy", "MISC" + CRLF + "X1" + CRLF + "Y2" + CRLF);
        writeFile("aa3.yyy", "QQQQ" + CRLF);
    }

    // A view whose model asks the scripted user; a box it did not expect
    // fails the test instead of crossing the Qt event handler.
    std::unique_ptr<DeleteDialogView> makeView() {
        auto view = std::make_unique<DeleteDialogView>(model_, [this](const std::function<void()>& handler) {
            try {
                handler();
            } catch (const ScriptedUser::ScriptError& error) {
                ADD_FAILURE() << error.what();
            }
        }, nullptr);
        return view;
    }

    QPushButton* button(DeleteDialogView& view, int id) { return view.controlAs<QPushButton>(id); }

    static std::vector<std::string> listTexts(QListWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }

    ScriptedUser user_;
    DeleteListKind kind_ = DeleteListKind::None;
    std::shared_ptr<DeleteDialogModel> model_ = std::make_shared<DeleteDialogModel>(user_, files_, kind_);
};

TEST_F(DeleteDialogViewTest, LaysOutTheTemplateWithoutSystemMenu) {
    auto view = makeView();
    EXPECT_EQ(view->windowTitle(), "Delete Procedure");
    EXPECT_FALSE(view->windowFlags() & Qt::WindowSystemMenuHint);
    const DialogUnits& units = view->units();
    EXPECT_EQ(button(*view, 150)->geometry(), units.toPixels(111, 13, 68, 12));
    EXPECT_EQ(button(*view, 150)->text(), "List Accounts");
    EXPECT_EQ(button(*view, 152)->geometry(), units.toPixels(111, 39, 68, 12));
    EXPECT_EQ(button(*view, 155)->geometry(), units.toPixels(111, 65, 68, 12));
    EXPECT_EQ(button(*view, 2)->geometry(), units.toPixels(111, 100, 68, 12));
    EXPECT_EQ(view->list()->geometry(), units.toPixels(8, 8, 83, 73));
    EXPECT_EQ(view->list()->count(), 0);
}

TEST_F(DeleteDialogViewTest, ListButtonsFillTheListWithoutAsking) {
    auto view = makeView();
    button(*view, 150)->click();
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"A100", "B200", std::string(25, '7')}));
    button(*view, 152)->click();
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"MISC", "X1", "Y2"}));
    EXPECT_TRUE(user_.shown().empty());
}

TEST_F(DeleteDialogViewTest, RemovingTheDeletedEntryAsksNothingMore) {
    auto view = makeView();
    button(*view, 150)->click();
    user_.answer(Answer::Yes);
    view->list()->setCurrentRow(0);  // as a click on the first entry
    QApplication::processEvents();
    // The entry after it becomes current in the list, which is no selection of the user's.
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Delete this account ?: A100"});
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"B200", std::string(25, '7')}));
    EXPECT_TRUE(view->list()->selectedItems().isEmpty());
    EXPECT_EQ(readFile("dbase.yyy"),
              account("B200", "Bolt") + CRLF + account(std::string(30, '7'), "Long") + CRLF);
}

TEST_F(DeleteDialogViewTest, RefillingAfterADeclinedDeletionAsksNothing) {
    auto view = makeView();
    button(*view, 152)->click();
    user_.answer(Answer::No);
    view->list()->setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_EQ(view->list()->currentRow(), 2);
    EXPECT_TRUE(view->list()->item(2)->isSelected());
    button(*view, 150)->click();
    button(*view, 152)->click();
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Delete this code ?: Y2"});
    EXPECT_EQ(view->list()->count(), 3);
}

TEST_F(DeleteDialogViewTest, FocusAloneSelectsNothingButTheArrowKeysDo) {
    auto view = makeView();
    view->show();
    button(*view, 150)->click();
    view->list()->setFocus(Qt::TabFocusReason);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(view->list(), &focusIn);
    QApplication::processEvents();
    EXPECT_TRUE(user_.shown().empty());

    user_.answer(Answer::Cancel);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view->list(), &down);
    QApplication::processEvents();
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].caption, "Delete this account ?");
}

TEST_F(DeleteDialogViewTest, CancelClosesAndInvoicesKeepsItOpen) {
    auto view = makeView();
    button(*view, 152)->click();
    user_.answer(Answer::No);
    button(*view, 155)->click();
    EXPECT_EQ(user_.boxTexts().size(), 1u);
    EXPECT_FALSE(model_->closeRequested());
    EXPECT_EQ(view->list()->count(), 3);

    bool finished = false;
    QObject::connect(view.get(), &QDialog::finished, [&] { finished = true; });
    view->chooseCommand(1);  // what Enter asks for without a default button: there is no OK
    EXPECT_FALSE(finished);
    button(*view, 2)->click();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(model_->closeRequested());
    EXPECT_EQ(kind_, DeleteListKind::Codes);
}

// The real message boxes, through the Qt Ui.
TEST_F(DeleteDialogViewTest, RealBoxesRefuseMiscAndDeleteOnYes) {
    QtUi ui;
    auto model = std::make_shared<DeleteDialogModel>(ui, files_, kind_);
    DeleteDialogView view(model, [](const std::function<void()>& handler) { handler(); }, nullptr);
    std::vector<std::string> seen;
    {
        ModalScript script;
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) {
            shown->controlAs<QPushButton>(152)->click();
            shown->list()->setCurrentRow(0);  // "MISC": refused
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) {
            shown->list()->setCurrentRow(1);  // "X1": asked
        });
        script.answerBox(QMessageBox::Yes, &seen);
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) { shown->controlAs<QPushButton>(2)->click(); });
        view.exec();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{": You cannot delete \"MISC\"", "Delete this code ?: X1"}));
    EXPECT_EQ(listTexts(view.list()), (std::vector<std::string>{"MISC", "Y2"}));
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CRLF + "Y2" + CRLF);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CRLF);
}

// A second selection that reaches the dialog before the box about the first
// has opened is not asked about on top of it: the box is modal, and the
// deletion it confirms must remove the entry it names.
TEST_F(DeleteDialogViewTest, ASelectionMadeWhileABoxIsPendingOpensNoSecondBox) {
    QtUi ui;
    auto model = std::make_shared<DeleteDialogModel>(ui, files_, kind_);
    DeleteDialogView view(model, [](const std::function<void()>& handler) { handler(); }, nullptr);
    std::vector<std::string> seen;
    {
        ModalScript script;
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) {
            shown->controlAs<QPushButton>(152)->click();
            // Two quick moves of the selection, both handled after this event.
            shown->list()->setCurrentRow(1);
            shown->list()->setCurrentRow(2);
        });
        script.answerBox(QMessageBox::Yes, &seen);
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) { shown->controlAs<QPushButton>(2)->click(); });
        view.exec();
    }
    EXPECT_EQ(seen, std::vector<std::string>{"Delete this code ?: X1"});
    EXPECT_EQ(listTexts(view.list()), (std::vector<std::string>{"MISC", "Y2"}));
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CRLF + "Y2" + CRLF);
}

// The master-data dialogs, built by the Qt Ui from their templates.
class MasterFieldDialogTest : public testing::TempDirTest {
protected:
    MasterFieldDialogTest() { testing::testApplication(); }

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
    FieldBuffer buffer(5);
    std::vector<std::string> seen;
    bool numberSelected = false;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Start New Account");
            dialog->edit(0)->setText("Acme");
            dialog->edit(4)->setText("A-1");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<FieldDialog>([&numberSelected](FieldDialog* dialog) {
            numberSelected = dialog->edit(4)->selectedText() == "A-1";
            dialog->edit(4)->setText("A12345678901");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Ok, &seen);
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            dialog->edit(4)->setText("A1");
            dialog->controlAs<QPushButton>(OkButtonId)->click();
        });
        script.answerBox(QMessageBox::Yes, &seen);
        runNewAccount(ui_, files_, buffer);
    }
    EXPECT_TRUE(numberSelected);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Data error: Invalid character");
    EXPECT_EQ(seen[1], "Data error: At most 10 characters");
    EXPECT_EQ(seen[2].substr(0, 26), "New Account Data Entered: ");
    EXPECT_EQ(readFile("dbase.yyy"), account("A1", "Acme"));
    EXPECT_EQ(buffer, (FieldBuffer{"Acme", "", "", "", "A1"}));
}

TEST_F(MasterFieldDialogTest, CancelNeverChecksAndKeepsTheBuffer) {
    writeFile("dbase.yyy", "");
    FieldBuffer buffer{"Old", "", "", "", "X1"};
    {
        ModalScript script;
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
    writeFile("aa2.yyy", "MISC" + CRLF);
    writeFile("aa3.yyy", "QQQQ" + CRLF);
    FieldBuffer buffer(3);
    int codeLength = -1;
    int descriptionLength = -1;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([&](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "New Product Code");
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
    EXPECT_LT(codeLength, 20);
    // The 50-character limit holds where the width would take more.
    EXPECT_EQ(descriptionLength, 50);
}

TEST_F(MasterFieldDialogTest, SetupShowsTheFileAndRefusesATaxThatIsNoNumber) {
    writeFile("aa1.yyy", "Acme" + CRLF + "PO Box 9" + CRLF + "1 Main" + CRLF + "Town" + CRLF + "0.05" + CRLF + "Thanks");
    FieldBuffer buffer(6);
    InvoiceContext invoice;
    std::vector<std::string> seen;
    {
        ModalScript script;
        script.onDialog<FieldDialog>([](FieldDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "INVOICE  SETUP");
            EXPECT_EQ(dialog->edit(1)->text(), "PO Box 9");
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
    EXPECT_EQ(readFile("aa1.yyy"), "Acme" + CRLF + "PO Box 9" + CRLF + "1 Main" + CRLF + "Town" + CRLF + "0.06" + CRLF + "Thanks");
    EXPECT_DOUBLE_EQ(invoice.taxRate, 0.06);
}

}  // namespace
}  // namespace invoicedesk
