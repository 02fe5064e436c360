/*
 * Drives runSetup, which loads the six lines of aa1.yyy into a dialog, asks for confirmation,
 * writes the file back and takes the new tax rate and comment into the invoice context. The
 * scripted user supplies the typed fields and the answers, which must be queued before the run.
 * The tests then compare the whole file, the boxes shown and the context. One buffer and one
 * context serve all runs of a test, so what an earlier run leaves behind can show up in a later
 * one.
 */
#include "master/company_setup.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::ScriptedUser;

class CompanySetupTest : public testing::TempDirTest {
protected:
    using Texts = std::vector<std::optional<std::string>>;

    CompanySetupTest() {
        writeFile("aa1.yyy", "Acme Supply" + CrLf + "PO Box 9" + CrLf + "1 Main St" + CrLf + "Springfield" +
                                 CrLf + "0.05" + CrLf + "Thank you");
    }

    // An entry that is nullopt, or left off the end of texts, keeps the field as it was loaded, so
    // {} saves the dialog untouched. Asking for finished() afterwards catches a run that ended
    // before it used the whole script.
    void save(const Texts& texts, Answer confirmation) {
        user_.fillDialog(texts);
        user_.answer(confirmation);
        runSetup(user_, files_, buffer_, invoice_);
        EXPECT_TRUE(user_.finished());
    }

    static std::string setupFile(const std::string& name, const std::string& box, const std::string& address,
                                 const std::string& city, const std::string& tax,
                                 const std::string& comment) {
        // The comment is the sixth and last line and has no line end after it; an added CR LF
        // would fail the comparisons.
        return name + CrLf + box + CrLf + address + CrLf + city + CrLf + tax + CrLf + comment;
    }

    ScriptedUser user_;
    FieldBuffer buffer_ = FieldBuffer(6);
    InvoiceContext invoice_;
};

TEST_F(CompanySetupTest, SavingUnchangedWritesTheFileUnchanged) {
    const std::string before = readFile("aa1.yyy");
    save({}, Answer::Yes);
    EXPECT_EQ(readFile("aa1.yyy"), before);
    const auto& shown = user_.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "DATADIALOG");
    EXPECT_EQ(shown[0].caption, "INVOICE  SETUP");
    EXPECT_EQ(shown[1].caption, "Setup Data Entered");
    EXPECT_EQ(
        shown[1].text,
        "    Name:\tAcme Supply\r\nPO Num:\tPO Box 9\r\n        Add:\t1 Main St\r\n        City:\tSpringfield\r\n"
        "        Tax:\t0.05\r\nComment: Thank you");
    EXPECT_EQ(shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown[1].buttons, MessageButtons::YesNoCancel);
}

// A rewrite that would not give back a line of the file byte for byte (the
// dialog holds 50 characters) copies the old file to the backup folder first;
// a file the dialog shows whole, saved with a field changed, is not copied.
TEST_F(CompanySetupTest, ARewriteThatDropsBytesNobodyWasShownBacksTheFileUpFirst) {
    namespace fs = std::filesystem;
    struct Case {
        const char* rule;
        std::string file;
        Texts typed;
        bool backedUp;
    };
    // The dialog has six fields of 50 characters. Of the 300-byte name it would write back 50, and
    // a seventh line has no field to go to, so the old bytes would be lost. Changing the name to
    // "Acme Tools" loses nothing unseen and needs no copy.
    const Case cases[] = {
        {"a 300-byte company name saved untouched",
         setupFile(std::string(300, 'N'), "PO Box 9", "1 Main St", "Springfield", "0.05", "Thank you"),
         {},
         true},
        {"a seventh line",
         setupFile("Acme", "", "1 Main St", "Springfield", "0.05", "Thanks") + CrLf + "more",
         {},
         true},
        {"a byte 26 at the end",
         setupFile("Acme", "", "1 Main St", "Springfield", "0.05", "Thanks") + "\x1A",
         {},
         true},
        {"a file the dialog shows whole, a field changed",
         setupFile("Acme", "PO Box 9", "1 Main St", "Springfield", "0.05", "Thanks"),
         {"Acme Tools"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Copies from the case before would otherwise be counted in this one.
        fs::remove_all(dir_ / "backup");
        writeFile("aa1.yyy", c.file);
        save(c.typed, Answer::Yes);
        std::vector<std::string> copies;
        if (fs::exists(dir_ / "backup"))
            for (const auto& entry : fs::directory_iterator(dir_ / "backup"))
                copies.push_back(entry.path().filename().string());
        if (c.backedUp) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(copies[0].starts_with("aa1-")) << copies[0];
            EXPECT_EQ(readFile("backup/" + copies[0]), c.file);
        } else {
            EXPECT_TRUE(copies.empty());
        }
    }
}

TEST_F(CompanySetupTest, LoadsEachLineCutTo50AndMissingLinesEmpty) {
    const std::string longName(60, 'N');
    writeFile("aa1.yyy", longName + CrLf + "PO Box 9" + CrLf + "1 Main St");
    // The file has three lines, so city, tax and comment load empty. The tax has to be typed, as
    // an empty one is refused and nothing would be saved. The 60-character name comes back with
    // 50, and the file now has all six lines.
    save({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0"}, Answer::Yes);
    EXPECT_EQ(readFile("aa1.yyy"), setupFile(std::string(50, 'N'), "PO Box 9", "1 Main St", "", "0", ""));
}

TEST_F(CompanySetupTest, BoxNumberGetsItsPrefixAndAnEmptyBoxAnEmptyLine) {
    // Only the number is typed and the prefix is added on writing. The second save starts from the
    // file the first one wrote; clearing the box must leave an empty line, since dropping it would
    // move the address and the lines below up by one.
    save({std::nullopt, "12"}, Answer::Yes);
    EXPECT_EQ(readFile("aa1.yyy"),
              setupFile("Acme Supply", "PO Box 12", "1 Main St", "Springfield", "0.05", "Thank you"));
    save({std::nullopt, ""}, Answer::Yes);
    EXPECT_EQ(readFile("aa1.yyy"),
              setupFile("Acme Supply", "", "1 Main St", "Springfield", "0.05", "Thank you"));
}

TEST_F(CompanySetupTest, ReloadsTaxRateAndComment) {
    // A start value unlike any rate in the file, so 0.0825 can only come from the save.
    invoice_.taxRate = 0.5;
    save({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0.0825", "Net 30 days"}, Answer::Yes);
    EXPECT_DOUBLE_EQ(invoice_.taxRate, 0.0825);
    EXPECT_EQ(invoice_.invoiceComment, "Net 30 days");
    // Blanks around the rate are written as typed and read past.
    save({std::nullopt, std::nullopt, std::nullopt, std::nullopt, " 0.07 "}, Answer::Yes);
    EXPECT_EQ(readFile("aa1.yyy"),
              setupFile("Acme Supply", "PO Box 9", "1 Main St", "Springfield", " 0.07 ", "Net 30 days"));
    EXPECT_DOUBLE_EQ(invoice_.taxRate, 0.07);
}

TEST_F(CompanySetupTest, DeclinedOrCancelledLeavesTheFileAndTheNextOpeningShowsIt) {
    const std::string before = readFile("aa1.yyy");
    save({"Other Name"}, Answer::No);
    save({"Other Name"}, Answer::Cancel);
    user_.cancelDialog();
    runSetup(user_, files_, buffer_, invoice_);
    EXPECT_EQ(readFile("aa1.yyy"), before);
    EXPECT_DOUBLE_EQ(invoice_.taxRate, 0);

    // Reopened: the file's name, not the typed one.
    save({}, Answer::No);
    // The three runs before used the same buffer, so a typed "Other Name" would appear here if the
    // fields were not loaded again. The 22 characters take in the CR after the name, which shows
    // that nothing follows it.
    EXPECT_EQ(user_.shown().back().text.substr(0, 22), "    Name:\tAcme Supply\r");
}

TEST_F(CompanySetupTest, RefusesATaxThatIsNotANumberAndWritesNothing) {
    const std::string before = readFile("aa1.yyy");
    // All four dialogs belong to one run: a refused tax brings the box and opens the dialog again,
    // until the cancel ends it. "8 pct" passes the character check and fails as a number, like the
    // empty text; "8%" would fail both checks and is reported for its character, which is tested
    // first.
    user_.fillDialog({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "8 pct"});
    user_.fillDialog({std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""});
    user_.fillDialog({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "8%"});  // a character first
    user_.cancelDialog();
    runSetup(user_, files_, buffer_, invoice_);
    EXPECT_EQ(user_.boxTexts(), (std::vector<std::string>{"Data error: The tax rate must be a number",
                                                          "Data error: The tax rate must be a number",
                                                          "Data error: Invalid character"}));
    EXPECT_EQ(readFile("aa1.yyy"), before);
}

// There is no fallback to an empty dialog: the failure leaves runSetup with code 2 before the user
// has seen anything.
TEST_F(CompanySetupTest, MissingSetupFileFailsBeforeTheDialogOpens) {
    std::filesystem::remove(dir_ / "aa1.yyy");
    try {
        runSetup(user_, files_, buffer_, invoice_);
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), 2);
    }
    EXPECT_TRUE(user_.shown().empty());
}

}  // namespace
}  // namespace invoicedesk
