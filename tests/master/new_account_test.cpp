/*
 * Drives runNewAccount with a scripted user and compares dbase.yyy byte for byte with the expected
 * records. A test first queues dialog texts and answers in user_, then runs the command, which
 * takes them in that order, and finally looks at the file, the recorded boxes and buffer_. The
 * same buffer_ goes into every run of a test, so values typed in one run are there when the dialog
 * opens in the next. A record is written only after a Yes; a declined box or a cancelled dialog
 * leaves the file as it was.
 */
#include "master/new_account.h"

#include <string>

#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::FE;
using testing::ScriptedUser;

class NewAccountTest : public testing::TempDirTest {
protected:
    using Texts = std::vector<std::optional<std::string>>;

    // Fills the dialog with name, box, address, city, number and answers the
    // confirmation.
    void add(const Texts& texts, Answer confirmation) {
        // The script must be complete before runNewAccount starts, because the call does not
        // return until dialog and box are answered. An empty list types nothing and accepts what
        // the buffer already holds.
        user_.fillDialog(texts);
        user_.answer(confirmation);
        runNewAccount(user_, files_, buffer_);
        EXPECT_TRUE(user_.finished());
    }

    ScriptedUser user_;
    FieldBuffer buffer_ = FieldBuffer(5);
};

TEST_F(NewAccountTest, FirstAccountStartsTheFileAndTheSecondFollowsAfterALineBreak) {
    writeFile("dbase.yyy", "");
    add({"Acme Corp", "12", "1 Main St", "Springfield, IL 62701", "A100"}, Answer::Yes);
    // The number is typed last but stored first, on a line of its own. The other four fields
    // follow, each closed by FE, the last one too. No line break ends the record, so the next
    // record has to bring one in front.
    const std::string first =
        "A100" + CrLf + "Acme Corp" + FE + "PO Box 12" + FE + "1 Main St" + FE + "Springfield, IL 62701" + FE;
    EXPECT_EQ(readFile("dbase.yyy"), first);

    add({"Bolt Ltd", "", "2 Side Rd", "Shelbyville", "B200"}, Answer::Yes);
    // An empty box number leaves the box field empty: two field ends in a row.
    EXPECT_EQ(readFile("dbase.yyy"),
              first + CrLf + "B200" + CrLf + "Bolt Ltd" + FE + FE + "2 Side Rd" + FE + "Shelbyville" + FE);
}

TEST_F(NewAccountTest, ShowsTheTypedValuesInTheConfirmationBox) {
    writeFile("dbase.yyy", "");
    add({"Acme Corp", "12", "1 Main St", "Springfield", "A100"}, Answer::Yes);
    const auto& shown = user_.shown();
    // Stops here on a wrong count, since the lines below index shown[0] and shown[1].
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ScriptedUser::Shown::Kind::FieldDialog);
    EXPECT_EQ(shown[0].text, "NEWACCOUNT");
    EXPECT_EQ(shown[0].caption, "Start New Account");
    EXPECT_EQ(shown[1].caption, "New Account Data Entered");
    // The box number is shown as typed, without its prefix.
    EXPECT_EQ(
        shown[1].text,
        "    Name:\tAcme Corp\r\nPO Num:\t12\r\n        Add:\t1 Main St\r\n        City:\tSpringfield\r\n"
        "Account Number:\tA100");
    EXPECT_EQ(shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown[1].buttons, MessageButtons::YesNoCancel);
}

TEST_F(NewAccountTest, DeclinedConfirmationWritesNothingAndTheValuesComeBack) {
    const std::string before = "A100" + CrLf + "Acme" + FE + FE + FE + FE;
    writeFile("dbase.yyy", before);
    for (Answer declined : {Answer::No, Answer::Cancel}) {
        add({"Bolt Ltd", "7", "2 Side Rd", "Shelbyville", "B200"}, declined);
        EXPECT_EQ(readFile("dbase.yyy"), before);
    }
    // The buffer keeps the bare 7; "PO Box " is put in front only when the record is built.
    EXPECT_EQ(buffer_, (FieldBuffer{"Bolt Ltd", "7", "2 Side Rd", "Shelbyville", "B200"}));

    // Reopened, the dialog holds the typed values: OK and Yes add them as they are.
    add({}, Answer::Yes);
    EXPECT_EQ(readFile("dbase.yyy"), before + CrLf + "B200" + CrLf + "Bolt Ltd" + FE + "PO Box 7" + FE +
                                         "2 Side Rd" + FE + "Shelbyville" + FE);
}

TEST_F(NewAccountTest, CancelledDialogWritesNothingAndKeepsTheBuffer) {
    writeFile("dbase.yyy", "");
    buffer_ = {"Old", "", "", "", "X1"};
    user_.cancelDialog();
    runNewAccount(user_, files_, buffer_);
    EXPECT_EQ(readFile("dbase.yyy"), "");
    EXPECT_EQ(buffer_, (FieldBuffer{"Old", "", "", "", "X1"}));
    // Only the field dialog was shown: cancelling it skips the confirmation.
    EXPECT_EQ(user_.shown().size(), 1u);
}

TEST_F(NewAccountTest, SameValuesTwiceGiveTwoIdenticalRecords) {
    writeFile("dbase.yyy", "");
    add({"Acme", "", "", "", "A1"}, Answer::Yes);
    add({}, Answer::Yes);
    // An account number that is already in the file is no obstacle; the second record is appended
    // like any other.
    const std::string record = "A1" + CrLf + "Acme" + FE + FE + FE + FE;
    EXPECT_EQ(readFile("dbase.yyy"), record + CrLf + record);
}

TEST_F(NewAccountTest, RefusesTheFirstFailingFieldUntilItIsMended) {
    writeFile("dbase.yyy", "");
    // Four attempts of a single run: three are refused and bring the dialog back with its texts
    // still in place.
    user_.fillDialog({"Smith & Co", "", "", "", "AB-1"});  // name and number both bad: the name is reported
    user_.fillDialog({"Smith Co"});                        // now the number
    user_.fillDialog(
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "AB123456789"});  // 11 characters
    // Ten characters are the longest number accepted. The nullopt entries leave the other fields
    // alone, so the mended name survives.
    user_.fillDialog({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "AB12345678"});
    user_.answer(Answer::Yes);
    runNewAccount(user_, files_, buffer_);
    EXPECT_EQ(user_.boxTexts(),
              (std::vector<std::string>{"Data error: Invalid character", "Data error: Invalid character",
                                        "Data error: At most 10 characters",
                                        "New Account Data Entered: " +
                                            newAccountConfirmation({"Smith Co", "", "", "", "AB12345678"})}));
    EXPECT_EQ(readFile("dbase.yyy"), "AB12345678" + CrLf + "Smith Co" + FE + FE + FE + FE);
}

TEST_F(NewAccountTest, CancelClosesEvenWithInvalidCharacters) {
    writeFile("dbase.yyy", "");
    user_.fillDialog({"Smith & Co"});
    user_.cancelDialog();
    runNewAccount(user_, files_, buffer_);
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Data error: Invalid character"});
    // The refused name must not have reached the buffer, which still holds its five empty strings.
    EXPECT_EQ(buffer_, FieldBuffer(5));
    EXPECT_EQ(readFile("dbase.yyy"), "");
}

TEST_F(NewAccountTest, MissingAccountFileEndsTheCommandWithCode2AndWritesNothing) {
    user_.fillDialog({"Acme", "", "", "", "A1"});
    user_.answer(Answer::Yes);
    try {
        runNewAccount(user_, files_, buffer_);
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), 2);
    }
    // The failed run must not create the file as a side effect. Adding needs a file that exists,
    // even an empty one as in the first test.
    EXPECT_FALSE(fileExists("dbase.yyy"));
}

}  // namespace
}  // namespace invoicedesk
