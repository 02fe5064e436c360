/*
 * Drives the delete dialog's model on real files: list accounts or codes, select an entry, answer
 * the question, then compare the list with the rewritten files. Selecting is what starts a
 * deletion; there is no separate delete call. An account is removed from "dbase.yyy" with its data
 * line, a code from both "aa2.yyy" and "aa3.yyy". The kind of list is kept outside the model, by
 * reference, so it outlives the window. The last test goes through runDeleteProcedure instead of
 * the fixture's model.
 */
#include "master/delete_procedure.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "master/delete_dialog_model.h"
#include "master/new_account.h"
#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::FE;
using testing::ScriptedUser;

// An account takes two lines, the number and then its data, so a deletion has to remove both.
// There is no line break at the end; callers put one between accounts.
std::string account(const std::string& number, const std::string& name) {
    return number + CrLf + name + FE + FE + FE + FE;
}
// A product is a single line that starts with its code.
std::string product(const std::string& code, const std::string& description) {
    return code + FE + description + FE + "1.00 " + FE + "NO";
}

// Takes the text as displayed, which is cut for long keys and so may differ from the key in the
// file.
std::vector<std::string> shownTexts(const DeleteDialogModel& model) {
    std::vector<std::string> texts;
    for (const auto& entry : model.entries()) texts.push_back(entry.shown);
    return texts;
}

// Drives the model directly, as the Qt view does, with the scripted user
// answering the boxes it shows.
class DeleteDialogTest : public testing::TempDirTest {
protected:
    // "dbase.yyy" ends without a line break and the two code files with one, so both forms are
    // read.
    DeleteDialogTest() {
        writeFile("dbase.yyy",
                  account("A100", "Acme") + CrLf + account("B200", "Bolt") + CrLf + account("C300", "Cork"));
        // The first line of each code file stands apart: "MISC" is listed but cannot be deleted,
        // and the first line of "aa3.yyy" holds no product.
        writeFile("aa2.yyy", "MISC" + CrLf + "X1" + CrLf + "Y2" + CrLf);
        writeFile("aa3.yyy", "placeholder" + CrLf + product("X1", "Ex") + CrLf + product("Y2", "Why") + CrLf);
    }

    ScriptedUser user_;
    DeleteListKind kind_ = DeleteListKind::None;
    // Declared last because members are initialised in the order of declaration and the model is
    // given the three before it.
    DeleteDialogModel model_{user_, files_, kind_};
};

TEST_F(DeleteDialogTest, ListsAccountNumbersAndCodesInFileOrder) {
    model_.listAccounts();
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"A100", "B200", "C300"}));
    EXPECT_EQ(kind_, DeleteListKind::Accounts);
    model_.listCodes();
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"MISC", "X1", "Y2"}));
    EXPECT_EQ(kind_, DeleteListKind::Codes);
    EXPECT_FALSE(model_.selectedIndex());
    EXPECT_TRUE(user_.shown().empty());
}

TEST_F(DeleteDialogTest, EmptyFilesGiveOneEmptyEntry) {
    writeFile("dbase.yyy", "");
    writeFile("aa2.yyy", "");
    model_.listAccounts();
    EXPECT_EQ(shownTexts(model_), std::vector<std::string>{""});
    model_.listCodes();
    EXPECT_EQ(shownTexts(model_), std::vector<std::string>{""});
    // In the code list it is the first entry, which cannot be deleted.
    model_.selectionChanged(0);
    // The empty caption leaves the text starting with ": ", as boxTexts joins caption and text.
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{": You cannot delete \"MISC\""});
    EXPECT_EQ(readFile("aa2.yyy"), "");
}

TEST_F(DeleteDialogTest, DeletesAnAccountWithItsDataLine) {
    model_.listAccounts();
    user_.answer(Answer::Yes);
    // Index 1 is B200, the middle account, so a wrong line count would damage a neighbour on
    // either side.
    model_.selectionChanged(1);
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].caption, "Delete this account ?");
    EXPECT_EQ(user_.shown()[0].text, "B200");
    EXPECT_EQ(user_.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(user_.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"A100", "C300"}));
    // The index would now point at C300, which the user never picked.
    EXPECT_FALSE(model_.selectedIndex());
    // Every line of the rewritten file ends with a line break.
    EXPECT_EQ(readFile("dbase.yyy"), account("A100", "Acme") + CrLf + account("C300", "Cork") + CrLf);
}

TEST_F(DeleteDialogTest, DeclinedDeletionKeepsEverythingAndTheSelection) {
    const std::string accounts = readFile("dbase.yyy");
    model_.listAccounts();
    for (Answer declined : {Answer::No, Answer::Cancel}) {
        user_.answer(declined);
        model_.selectionChanged(2);
        // Declining keeps the entry selected, whereas a deletion clears the selection.
        EXPECT_EQ(model_.selectedIndex(), std::optional<std::size_t>(2));
    }
    EXPECT_EQ(model_.entries().size(), 3u);
    EXPECT_EQ(readFile("dbase.yyy"), accounts);
    // Moving on asks about the other entry.
    user_.answer(Answer::No);
    model_.selectionChanged(0);
    EXPECT_EQ(user_.shown().back().text, "A100");
}

TEST_F(DeleteDialogTest, DeletesACodeFromBothFilesAndWritesThePlaceholder) {
    model_.listCodes();
    user_.answer(Answer::Yes);
    model_.selectionChanged(1);
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Delete this code ?: X1"});
    EXPECT_EQ(user_.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"MISC", "Y2"}));
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "Y2" + CrLf);
    // The rewrite also replaces the first line, which was "placeholder" before, with "QQQQ".
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("Y2", "Why") + CrLf);
}

TEST_F(DeleteDialogTest, RefusesTheFirstCodeWhateverItHolds) {
    writeFile("aa2.yyy", "FIRST" + CrLf + "X1" + CrLf);
    const std::string products = readFile("aa3.yyy");
    model_.listCodes();
    // No answer is queued: the refusal goes by position, not by the text "MISC", and comes before
    // any question.
    model_.selectionChanged(0);
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].text, "You cannot delete \"MISC\"");
    EXPECT_EQ(user_.shown()[0].caption, "");
    EXPECT_EQ(user_.shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(user_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(model_.entries().size(), 2u);
    EXPECT_EQ(readFile("aa2.yyy"), "FIRST" + CrLf + "X1" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), products);
}

TEST_F(DeleteDialogTest, CodeListedTwiceLeavesBothFilesButOneListEntry) {
    writeFile("aa2.yyy", "MISC" + CrLf + "X1" + CrLf + CrLf + "Y2" + CrLf + "X1" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf + product("X1", "Ex") + CrLf + product("Y2", "Why") + CrLf +
                             product("X1", "Ex again") + CrLf);
    model_.listCodes();
    user_.answer(Answer::Yes);
    // Index 4 is the second X1, after MISC, X1, the empty line and Y2. Both X1 lines leave the
    // files, but the list drops only the selected entry, so the first X1 is still shown until the
    // codes are listed again.
    model_.selectionChanged(4);
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"MISC", "X1", "", "Y2"}));
    // Empty lines stay in the code list.
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + CrLf + "Y2" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("Y2", "Why") + CrLf);
}

// The code of 30 characters and the number of 27 are both shown as 25. Deleting by the shown text
// would match no line in the files, so the model must keep the whole key beside it.
TEST_F(DeleteDialogTest, LongKeysAreShownCutButDeletedWhole) {
    const std::string longCode(30, 'K');
    const std::string longNumber = std::string(26, '9') + "X";
    writeFile("aa2.yyy", "MISC" + CrLf + longCode + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf + product(longCode, "Long") + CrLf);
    writeFile("dbase.yyy", account(longNumber, "Long") + CrLf + account("A1", "Short"));

    model_.listCodes();
    EXPECT_EQ(model_.entries()[1].shown, std::string(25, 'K'));
    user_.answer(Answer::Yes);
    model_.selectionChanged(1);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf);

    model_.listAccounts();
    EXPECT_EQ(model_.entries()[0].shown, std::string(25, '9'));
    user_.answer(Answer::Yes);
    model_.selectionChanged(0);
    EXPECT_EQ(readFile("dbase.yyy"), account("A1", "Short") + CrLf);
}

TEST_F(DeleteDialogTest, InvoicesButtonClearsTheArchiveAndLeavesTheList) {
    writeFile("aa22.yyy",
              "11\r\n\xB0"
              "some record");
    model_.listCodes();
    user_.answer(Answer::Yes);
    model_.invoices();
    EXPECT_EQ(user_.boxTexts(),
              std::vector<std::string>{"Reset Procedure: Caution: Answering yes will clear all "
                                       "invoices, do you really want to do this ?"});
    // What remains is "11" alone, without the line break that followed it.
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(model_.entries().size(), 3u);
    EXPECT_EQ(kind_, DeleteListKind::Codes);
    // Clearing the invoices does not end the dialog, and the codes stay listed.
    EXPECT_FALSE(model_.closeRequested());
}

TEST_F(DeleteDialogTest, MissingFileFailsBeforeTheListIsEmptied) {
    model_.listCodes();
    std::filesystem::remove(dir_ / "dbase.yyy");
    try {
        model_.listAccounts();
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), 2);
    }
    // The old list and its kind both survive, so listAccounts reads the file before it changes
    // either of them.
    EXPECT_EQ(model_.entries().size(), 3u);
    EXPECT_EQ(kind_, DeleteListKind::Codes);
}

TEST_F(DeleteDialogTest, AccountAddedAfterADeletionIsListedInItsPlace) {
    model_.listAccounts();
    user_.answer(Answer::Yes);
    // Removes C300, the last account, which leaves the file ending with a line break. The account
    // added next must follow it without an empty entry between them.
    model_.selectionChanged(2);
    // The number is the last slot, after the name and the other data. The dialog is then filled
    // with nothing, so these texts are what gets saved.
    FieldBuffer fields = {"Dent", "", "", "", "D400"};
    user_.fillDialog({});
    user_.answer(Answer::Yes);
    runNewAccount(user_, files_, fields);
    // runNewAccount works on the file and not on this model, so the list has to be read again.
    model_.listAccounts();
    EXPECT_EQ(shownTexts(model_), (std::vector<std::string>{"A100", "B200", "D400"}));
}

TEST_F(DeleteDialogTest, ProcedureStartsWithAnEmptyListAndKeepsTheListKind) {
    kind_ = DeleteListKind::Codes;
    // Cleared inside the callback, to prove that the window was really opened; otherwise the
    // checks in it could be skipped unnoticed.
    bool firstStep = true;
    user_.actInWindow([&](WindowModel& window) {
        // The cast to a reference throws if another kind of window opens, which fails the test.
        auto& model = dynamic_cast<DeleteDialogModel&>(window);
        EXPECT_TRUE(model.entries().empty());
        // The kind comes from the earlier run, but the entries do not: a kind of Codes does not
        // mean that codes are loaded.
        EXPECT_EQ(model.listKind(), DeleteListKind::Codes);
        firstStep = false;
        model.listAccounts();
        model.cancel();
    });
    runDeleteProcedure(user_, files_, kind_);
    EXPECT_FALSE(firstStep);
    EXPECT_TRUE(user_.finished());
    // The change made in the window reaches the caller's variable, ready for the next opening.
    EXPECT_EQ(kind_, DeleteListKind::Accounts);
}

}  // namespace
}  // namespace invoicedesk
