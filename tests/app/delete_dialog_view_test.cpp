/*
 * Drives the delete dialog through its buttons and its list, over real files in a temporary
 * directory, and checks the boxes shown, the entries left in the list and the bytes left in the
 * files. Most tests take a view from makeView(), whose model asks a scripted user; an answer has
 * to be queued before the action that raises its question. The last two tests run the dialog
 * modally with real message boxes, answered step by step by a ModalScript. A selection is handled
 * after the event that made it, so events are processed before the outcome is read.
 */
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

#include "modal_script.h"
#include "resources/master_control_ids.h"
#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "ui/qt/qt_ui.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::FE;
using testing::ModalScript;
using testing::ScriptedUser;

// Gives one record without a line break after it, so the caller joins records with CrLf:
// account("A100", "Acme") is A100, CrLf, Acme and four FE marks.
std::string account(const std::string& number, const std::string& name) {
    return number + CrLf + name + FE + FE + FE + FE;
}

class DeleteDialogViewTest : public testing::QtFixture<testing::TempDirTest> {
protected:
    // The members, model_ among them, are built before this body runs, so the model exists before
    // the files do. The lists can therefore be filled only from what is read later, when a list
    // button is pressed.
    DeleteDialogViewTest() {
        // The third number has 30 digits, more than the 25 the list shows, and the last record has
        // no CrLf after it.
        writeFile("dbase.yyy", account("A100", "Acme") + CrLf + account("B200", "Bolt") + CrLf +
                                   account(std::string(30, '7'), "Long"));
        writeFile("aa2.yyy", "MISC" + CrLf + "X1" + CrLf + "Y2" + CrLf);
        writeFile("aa3.yyy", "QQQQ" + CrLf);
    }

    // A view whose model asks the scripted user; a box it did not expect
    // fails the test instead of crossing the Qt event handler.
    std::unique_ptr<DeleteDialogView> makeView() {
        // The view passes each of its handlers to this wrapper, which decides how it is run; here
        // it turns an exception of the script into a recorded failure.
        auto view = std::make_unique<DeleteDialogView>(
            model_,
            [this](const std::function<void()>& handler) {
                try {
                    handler();
                } catch (const ScriptedUser::ScriptError& error) {
                    // ADD_FAILURE records the failure and lets the handler return normally, so the
                    // event loop goes on.
                    ADD_FAILURE() << error.what();
                }
            },
            nullptr);
        return view;
    }

    // Ids used below: 150 lists the accounts, 152 the codes, 155 is the invoices button and 2 is
    // Cancel.
    QPushButton* button(DeleteDialogView& view, int id) { return view.controlAs<QPushButton>(id); }

    static std::vector<std::string> listTexts(QListWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }

    // user_ and kind_ must be declared before model_, because members are initialized in this
    // order and the model's constructor takes both. The model writes the list it shows back into
    // kind_.
    ScriptedUser user_;
    DeleteListKind kind_ = DeleteListKind::None;
    std::shared_ptr<DeleteDialogModel> model_ = std::make_shared<DeleteDialogModel>(user_, files_, kind_);
};

TEST_F(DeleteDialogViewTest, LaysOutTheTemplateWithoutSystemMenu) {
    auto view = makeView();
    EXPECT_EQ(view->windowTitle(), "Delete Procedure");
    EXPECT_FALSE(view->windowFlags() & Qt::WindowSystemMenuHint);
    // The expected places go through the view's own units, so they hold whatever pixel size a
    // dialog unit has. The three upper buttons stand 26 units apart: 13, 39 and 65.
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
    // The 30-digit number appears cut to its first 25 digits.
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"A100", "B200", std::string(25, '7')}));
    button(*view, 152)->click();
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"MISC", "X1", "Y2"}));
    EXPECT_TRUE(user_.shown().empty());
}

TEST_F(DeleteDialogViewTest, RemovingTheDeletedEntryAsksNothingMore) {
    auto view = makeView();
    button(*view, 150)->click();
    // Queued first, because the question comes up while the events below are processed.
    user_.answer(Answer::Yes);
    view->list()->setCurrentRow(0);  // as a click on the first entry
    QApplication::processEvents();
    // The entry after it becomes current in the list, which is no selection of the user's.
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Delete this account ?: A100"});
    EXPECT_EQ(listTexts(view->list()), (std::vector<std::string>{"B200", std::string(25, '7')}));
    // Had the next entry counted as selected, the model would have asked about B200 as well.
    EXPECT_TRUE(view->list()->selectedItems().isEmpty());
    // The file keeps all 30 digits of the long number although the list shows 25, and the
    // rewritten last record now ends in CrLf.
    EXPECT_EQ(readFile("dbase.yyy"),
              account("B200", "Bolt") + CrLf + account(std::string(30, '7'), "Long") + CrLf);
}

TEST_F(DeleteDialogViewTest, RefillingAfterADeclinedDeletionAsksNothing) {
    auto view = makeView();
    button(*view, 152)->click();
    user_.answer(Answer::No);
    // Row 2 is "Y2". After No it stays current and selected, so the refills below start from a
    // list with a live selection.
    view->list()->setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_EQ(view->list()->currentRow(), 2);
    EXPECT_TRUE(view->list()->item(2)->isSelected());
    // Emptying and refilling the list changes its current entry; with no answer left in the
    // script, a question raised by that would show in boxTexts().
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
    // Qt gives no focus event to a widget whose window is not active, so one is also sent by hand.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(view->list(), &focusIn);
    QApplication::processEvents();
    EXPECT_TRUE(user_.shown().empty());

    // The answer is queued only after the check above, which needs the list to have stayed silent
    // on focus.
    user_.answer(Answer::Cancel);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view->list(), &down);
    QApplication::processEvents();
    // Asserted, as the next line indexes the first box.
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].caption, "Delete this account ?");
}

TEST_F(DeleteDialogViewTest, CancelClosesAndInvoicesKeepsItOpen) {
    auto view = makeView();
    button(*view, 152)->click();
    user_.answer(Answer::No);
    // The invoices button asks once; after No the codes stay listed and no close is requested.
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
    // Cancel leaves the kind last listed, Codes from button 152, in the caller's variable.
    EXPECT_EQ(kind_, DeleteListKind::Codes);
}

// The real message boxes, through the Qt Ui.
TEST_F(DeleteDialogViewTest, RealBoxesRefuseMiscAndDeleteOnYes) {
    QtUi ui;
    auto model = std::make_shared<DeleteDialogModel>(ui, files_, kind_);
    DeleteDialogView view(
        model, [](const std::function<void()>& handler) { handler(); }, nullptr);
    std::vector<std::string> seen;
    {
        // The steps are queued before exec(), which does not return until the dialog closes. They
        // alternate between the dialog and its boxes: a selection opens its box only after the
        // step that made it has returned, so the next step can answer that box.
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
        script.onDialog<DeleteDialogView>(
            [](DeleteDialogView* shown) { shown->controlAs<QPushButton>(2)->click(); });
        // Runs its own event loop; the last step's click on Cancel ends it.
        view.exec();
    }
    // The refusal is recorded with the caption and text of its box joined by a colon.
    EXPECT_EQ(seen, (std::vector<std::string>{"Invoice Desk: You cannot delete \"MISC\"",
                                              "Delete this code ?: X1"}));
    EXPECT_EQ(listTexts(view.list()), (std::vector<std::string>{"MISC", "Y2"}));
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "Y2" + CrLf);
    // Deleting a code rewrites aa2.yyy and leaves this file as it was.
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf);
}

// A second selection that reaches the dialog before the box about the first
// has opened is not asked about on top of it: the box is modal, and the
// deletion it confirms must remove the entry it names.
TEST_F(DeleteDialogViewTest, ASelectionMadeWhileABoxIsPendingOpensNoSecondBox) {
    QtUi ui;
    auto model = std::make_shared<DeleteDialogModel>(ui, files_, kind_);
    DeleteDialogView view(
        model, [](const std::function<void()>& handler) { handler(); }, nullptr);
    std::vector<std::string> seen;
    {
        ModalScript script;
        script.onDialog<DeleteDialogView>([](DeleteDialogView* shown) {
            shown->controlAs<QPushButton>(152)->click();
            // Two quick moves of the selection, both handled after this event.
            shown->list()->setCurrentRow(1);
            // Row 2, "Y2", is now the current entry while the question about row 1 is still to
            // open.
            shown->list()->setCurrentRow(2);
        });
        script.answerBox(QMessageBox::Yes, &seen);
        script.onDialog<DeleteDialogView>(
            [](DeleteDialogView* shown) { shown->controlAs<QPushButton>(2)->click(); });
        view.exec();
    }
    // One question, about the first selection. Yes removes "X1", the entry named in the box, and
    // "Y2" stays in both the list and the file.
    EXPECT_EQ(seen, std::vector<std::string>{"Delete this code ?: X1"});
    EXPECT_EQ(listTexts(view.list()), (std::vector<std::string>{"MISC", "Y2"}));
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "Y2" + CrLf);
}

}  // namespace
}  // namespace invoicedesk
