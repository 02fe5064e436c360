/*
 * Drives runProductCode and checks two files that must stay in step: aa2.yyy, which gets the code,
 * and aa3.yyy, which gets the whole product line. A run goes through the field dialog, a
 * confirmation and a taxable question, and writes only after the last answer. Adding also tidies
 * what is already there: empty lines vanish, long lines are cut and a missing last line end is
 * supplied. Expected contents are therefore whole files, and tests that expect no write compare
 * the old bytes.
 */
#include "master/product_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

using testing::CrLf;
using testing::FE;
using testing::ScriptedUser;

// Passes everything to the scripted user and runs `onBox` just before each
// message box, to look at the files at that moment.
class WatchingUser final : public Ui {
public:
    // Holds the scripted user by reference, so that user must outlive this object.
    WatchingUser(ScriptedUser& user, std::function<void(std::string_view caption)> onBox)
        : user_(user), onBox_(std::move(onBox)) {}
    DialogResult prompt(std::string_view c, std::string_view p, std::string& b, std::size_t n) override {
        return user_.prompt(c, p, b, n);
    }
    Answer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                      MessageButtons buttons) override {
        // The callback has to come first: once the forwarded call returns, the command has its
        // answer and is free to write.
        onBox_(caption);
        return user_.messageBox(text, caption, icon, buttons);
    }
    DialogResult runFieldDialog(const DialogTemplate& d, const std::vector<DialogField>& f,
                                FieldBuffer& b) override {
        return user_.runFieldDialog(d, f, b);
    }
    void runModalWindow(const std::shared_ptr<WindowModel>& w) override { user_.runModalWindow(w); }
    std::unique_ptr<WorkProgress> startWork(std::string_view c) override { return user_.startWork(c); }
    void openWindow(const std::shared_ptr<WindowModel>& w) override { user_.openWindow(w); }
    void raiseWindow(WindowModel& w) override { user_.raiseWindow(w); }

private:
    ScriptedUser& user_;
    std::function<void(std::string_view)> onBox_;
};

class ProductCodeTest : public testing::TempDirTest {
protected:
    using Texts = std::vector<std::optional<std::string>>;

    // Pass nullopt for `taxable` when the confirmation is declined: the question is then not
    // asked, and a queued answer would be left over.
    void add(const Texts& texts, Answer confirmation, std::optional<Answer> taxable) {
        user_.fillDialog(texts);
        user_.answer(confirmation);
        if (taxable) user_.answer(*taxable);
        runProductCode(user_, files_, buffer_);
        EXPECT_TRUE(user_.finished());
    }

    // Builds a line as aa3.yyy stores it, without its CR LF. The price gets a space before its FE,
    // so AB12, Widget, 5.00 and NO give "AB12" FE "Widget" FE "5.00 " FE "NO".
    static std::string product(const std::string& code, const std::string& description,
                               const std::string& price, const std::string& taxable) {
        return code + FE + description + FE + price + " " + FE + taxable;
    }

    ScriptedUser user_;
    // Code, description and price, in that order. The taxable answer is not kept here, so a second
    // run has to ask for it again.
    FieldBuffer buffer_ = FieldBuffer(3);
};

TEST_F(ProductCodeTest, AddsTheCodeLastAndTheProductLine) {
    writeFile("aa2.yyy", "MISC" + CrLf + "X1" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf + product("X1", "Thing", "1.00", "YES") + CrLf);
    add({"AB12", "Widget", "5.00"}, Answer::Yes, Answer::No);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "X1" + CrLf + "AB12" + CrLf);
    // Spelling out the new line here pins the layout that product() builds for the other tests.
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("X1", "Thing", "1.00", "YES") + CrLf + "AB12" +
                                       FE + "Widget" + FE + "5.00" + " " + FE + "NO" + CrLf);
}

TEST_F(ProductCodeTest, AsksConfirmationAndThenWhetherTaxable) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    add({"AB12", "Widget", "5.00"}, Answer::Yes, Answer::Yes);
    const auto& shown = user_.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "PRODUCTCODE");
    EXPECT_EQ(shown[0].caption, "New Product Code");
    EXPECT_EQ(shown[1].caption, "Product Data Entered");
    EXPECT_EQ(shown[1].text,
              "Code Number:\tAB12\r\n     Description:\tWidget\r\n               Price:\t5.00");
    EXPECT_EQ(shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown[1].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(shown[2].caption, "Taxable Product");
    EXPECT_EQ(shown[2].text, "Is This Product Taxable ?");
    EXPECT_EQ(shown[2].icon, MessageIcon::Question);
    // The question offers no Cancel, so the confirmation is the last point at which the user can
    // decline the product.
    EXPECT_EQ(shown[2].buttons, MessageButtons::YesNo);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("AB12", "Widget", "5.00", "YES") + CrLf);
}

// A kill while the question is open must not leave the code without its record.
TEST_F(ProductCodeTest, NeitherFileIsWrittenBeforeTheTaxableQuestionIsAnswered) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    std::string codesAtQuestion;
    std::string productsAtQuestion;
    WatchingUser watching(user_, [&](std::string_view caption) {
        // The callback runs for the confirmation box too; only the moment of the question counts.
        if (caption != "Taxable Product") return;
        codesAtQuestion = readFile("aa2.yyy");
        productsAtQuestion = readFile("aa3.yyy");
    });
    user_.fillDialog({"AB12", "Widget", "5.00"});
    user_.answer(Answer::Yes);
    user_.answer(Answer::No);
    runProductCode(watching, files_, buffer_);
    // Both strings start empty, so these two checks also fail if the question never came up.
    EXPECT_EQ(codesAtQuestion, "MISC" + CrLf);
    EXPECT_EQ(productsAtQuestion, "QQQQ" + CrLf);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "AB12" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("AB12", "Widget", "5.00", "NO") + CrLf);
}

TEST_F(ProductCodeTest, CompactionDropsEmptyLinesAndLongLineTails) {
    const std::string longLine(300, 'L');
    // A line keeps its first 255 characters. The other 45 of the 300 are dropped, not carried over
    // into a second line.
    const std::string kept(255, 'L');
    writeFile("aa2.yyy", "MISC" + CrLf + CrLf + "X1" + CrLf + CrLf + longLine + CrLf);
    // The long line has no line end here, so it is both cut and completed with CR LF before the
    // new product follows.
    writeFile("aa3.yyy",
              "QQQQ" + CrLf + CrLf + product("X1", "Thing", "1.00", "NO") + CrLf + CrLf + longLine);
    add({"C3", "Cog", "2"}, Answer::Yes, Answer::Yes);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "X1" + CrLf + kept + CrLf + "C3" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("X1", "Thing", "1.00", "NO") + CrLf + kept + CrLf +
                                       product("C3", "Cog", "2", "YES") + CrLf);
}

TEST_F(ProductCodeTest, InstalledFilesWithoutLastLineEndGetOne) {
    writeFile("aa2.yyy", "MISC");
    // The text has no FE at all: existing lines are carried over as they are, with no demand that
    // they look like products.
    writeFile("aa3.yyy", "placeholder");
    add({"AB12", "Widget", "5.00"}, Answer::Yes, Answer::No);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "AB12" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "placeholder" + CrLf + product("AB12", "Widget", "5.00", "NO") + CrLf);
}

TEST_F(ProductCodeTest, EmptyDescriptionIsAnEmptyField) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    add({"C1", "", "2"}, Answer::Yes, Answer::No);
    // Two FE in a row stand for the empty description, so price and tax answer keep their
    // positions. The price 2 is stored as typed, not padded with decimals.
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + "C1" + FE + FE + "2 " + FE + "NO" + CrLf);
}

TEST_F(ProductCodeTest, SameCodeTwiceGivesTwoLinesInBothFiles) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    add({"C1", "One", "1"}, Answer::Yes, Answer::No);
    // The empty list accepts the values left in the buffer, and only the taxable answer differs. A
    // code that is already listed is no obstacle, so both files grow by a line.
    add({}, Answer::Yes, Answer::Yes);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf + "C1" + CrLf + "C1" + CrLf);
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("C1", "One", "1", "NO") + CrLf +
                                       product("C1", "One", "1", "YES") + CrLf);
}

TEST_F(ProductCodeTest, DeclinedConfirmationWritesNothingAndKeepsTheValues) {
    // Neither file ends in a line end. An accepted run would add one even to the old line, so
    // equal bytes show that the tidying did not run either.
    writeFile("aa2.yyy", "MISC");
    writeFile("aa3.yyy", "QQQQ");
    for (Answer declined : {Answer::No, Answer::Cancel}) {
        add({"AB12", "Widget", "5.00"}, declined, std::nullopt);
        EXPECT_EQ(readFile("aa2.yyy"), "MISC");
        EXPECT_EQ(readFile("aa3.yyy"), "QQQQ");
    }
    EXPECT_EQ(buffer_, (FieldBuffer{"AB12", "Widget", "5.00"}));
    // No answer is queued, because cancelling the dialog ends the run before the confirmation.
    user_.cancelDialog();
    runProductCode(user_, files_, buffer_);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC");
}

TEST_F(ProductCodeTest, RefusesBadCodesAndPrices) {
    writeFile("aa2.yyy", "MISC" + CrLf);
    writeFile("aa3.yyy", "QQQQ" + CrLf);
    // Eight attempts of one run: seven are refused and the last goes through. A nullopt keeps the
    // text of the attempt before, so the code is settled from the third attempt on and only the
    // price changes.
    user_.fillDialog({"AB$12", "Widget", "5.00"});                  // invalid within the first 10
    user_.fillDialog({"ABCDEFGHIJ$", std::nullopt, std::nullopt});  // not looked at, but too long
    user_.fillDialog({"ABCDEFGHIJ", std::nullopt, "$5"});
    user_.fillDialog({std::nullopt, std::nullopt, "5,00"});
    // The characters pass, but a price that is no number would end the program
    // whenever the product is invoiced.
    user_.fillDialog({std::nullopt, std::nullopt, "5..0"});
    // An empty price and a lone point have no digit and are refused; "5." has one and counts as a
    // number.
    user_.fillDialog({std::nullopt, std::nullopt, ""});
    user_.fillDialog({std::nullopt, std::nullopt, "."});
    user_.fillDialog({std::nullopt, std::nullopt, "5."});
    user_.answer(Answer::Yes);
    user_.answer(Answer::No);
    runProductCode(user_, files_, buffer_);
    std::vector<std::string> boxes = user_.boxTexts();
    // Drops the confirmation and the question that follow the seven refusals. With fewer boxes,
    // resize would fill up with empty strings and the comparison would fail.
    boxes.resize(7);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Data error: Invalid character", "Data error: At most 10 characters",
                                        "Data error: Invalid character", "Data error: Invalid character",
                                        "Data error: The unit price must be a number",
                                        "Data error: The unit price must be a number",
                                        "Data error: The unit price must be a number"}));
    // The price is stored as typed, so "5." keeps its bare point, followed by the usual space.
    EXPECT_EQ(readFile("aa3.yyy"), "QQQQ" + CrLf + product("ABCDEFGHIJ", "Widget", "5.", "NO") + CrLf);
}

TEST_F(ProductCodeTest, MissingProductFileFailsBeforeTheQuestionAndLeavesTheCodeListAsItWas) {
    // Only the code list exists. A run that wrote it before looking for aa3.yyy would leave a code
    // with no product line behind it.
    writeFile("aa2.yyy", "MISC" + CrLf);
    user_.fillDialog({"AB12", "Widget", "5.00"});
    // No taxable answer is queued, as the run has to fail before it asks.
    user_.answer(Answer::Yes);
    try {
        runProductCode(user_, files_, buffer_);
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), 2);
    }
    EXPECT_EQ(readFile("aa2.yyy"), "MISC" + CrLf);
    EXPECT_FALSE(fileExists("aa3.yyy"));
    EXPECT_EQ(user_.boxTexts().size(), 1u);  // the confirmation alone
}

}  // namespace
}  // namespace invoicedesk
