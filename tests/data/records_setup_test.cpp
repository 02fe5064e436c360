/*
 * Checks the six-line setup file: four company lines, the tax rate and a comment. The same file is
 * read in three ways: as six plain texts, as the company lines alone, and as a parsed rate with
 * the comment. The tests pin where these differ, above all that a rate which cannot be parsed
 * stops only the reader that parses it. Writing must give exactly six lines and replace the old
 * file whole.
 */
#include <gtest/gtest.h>

#include "data/setup_file.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

using SetupTest = RecordsTest;

// Serves both as input for the readers and as the exact bytes writeSetup must give, hence no line
// end after the sixth line.
const std::string StoredSetup = "Brick Co" + CrLf + "PO Box 12" + CrLf + "5 Kiln Rd" + CrLf + "Claytown" +
                                CrLf + "0.0825" + CrLf + "Thank you";

TEST_F(SetupTest, TheSixLinesAreReadEachCutToTheCapacity) {
    const std::string longName(60, 'N');
    writeFile(SetupFileName, longName + CrLf + "PO Box 12" + CrLf + "5 Kiln Rd");
    const SetupLines lines = readSetupLines(files_);
    // The name is cut from 60 to 50 characters, and the three lines the file lacks come back
    // empty.
    EXPECT_EQ(lines, (SetupLines{std::string(50, 'N'), "PO Box 12", "5 Kiln Rd", "", "", ""}));
}

TEST_F(SetupTest, CompanyLinesTaxRateAndComment) {
    writeFile(SetupFileName, StoredSetup);
    const CompanyLines company = readCompanyLines(files_);
    EXPECT_EQ(company.name, "Brick Co");
    EXPECT_EQ(company.poBox, "PO Box 12");
    EXPECT_EQ(company.address, "5 Kiln Rd");
    EXPECT_EQ(company.city, "Claytown");
    const TaxAndComment tax = readTaxAndComment(files_);
    EXPECT_EQ(tax.taxRate, 0.0825);
    EXPECT_EQ(tax.comment, "Thank you");
}

TEST_F(SetupTest, TheTaxRateIsReadByTheNumberRules) {
    struct Case {
        const char* rule;
        std::string lines5and6;
        double rate;
        std::string comment;
    };
    const std::vector<Case> cases = {
        {"the rest of line 5 after the number is skipped", "0.05 percent" + CrLf + "Hi", 0.05, "Hi"},
        {"an empty line 5 takes the first word of line 6", CrLf + "7 days", 7, ""},
        {"empty lines 5 and 6 give 0", CrLf, 0, ""},
    };
    for (const Case& c : cases) {
        writeFile(SetupFileName, "a" + CrLf + "b" + CrLf + "c" + CrLf + "d" + CrLf + c.lines5and6);
        const TaxAndComment tax = readTaxAndComment(files_);
        EXPECT_EQ(tax.taxRate, c.rate) << c.rule;
        EXPECT_EQ(tax.comment, c.comment) << c.rule;
    }
    // A blank ends the number in "0.05 percent", but the sign in "8%" is attached to it and makes
    // it invalid.
    writeFile(SetupFileName, "a" + CrLf + "b" + CrLf + "c" + CrLf + "d" + CrLf + "8%" + CrLf + "x");
    EXPECT_EQ(failureCode([&] { readTaxAndComment(files_); }), failure_code::InvalidNumericFormat);
    EXPECT_EQ(readSetupLines(files_)[4], "8%") << "the lines still read as text";
}

TEST_F(SetupTest, WritingGivesSixLinesTheLastWithoutLineEnd) {
    writeFile(SetupFileName, "old");
    writeSetup(files_, SetupLines{"Brick Co", "PO Box 12", "5 Kiln Rd", "Claytown", "0.0825", "Thank you"});
    EXPECT_EQ(readFile(SetupFileName), StoredSetup);
    // Six empty lines need five separators, so the file is not empty.
    writeSetup(files_, SetupLines{});
    EXPECT_EQ(readFile(SetupFileName), CrLf + CrLf + CrLf + CrLf + CrLf);
}

TEST_F(SetupTest, AMissingSetupFailsWithTwo) {
    EXPECT_EQ(failureCode([&] { readSetupLines(files_); }), failure_code::FileNotFound);
    EXPECT_EQ(failureCode([&] { readCompanyLines(files_); }), failure_code::FileNotFound);
    EXPECT_EQ(failureCode([&] { readTaxAndComment(files_); }), failure_code::FileNotFound);
}

TEST_F(SetupTest, TheSetupIsReplacedWholeWhateverCallFails) {
    expectOldOrNewAfterEachFailure({{std::string(SetupFileName), {StoredSetup}}}, [](DataFiles& files) {
        writeSetup(files, SetupLines{"New Co", "", "1 Road", "Town", "0", "Bye"});
    });
}

}  // namespace
}  // namespace invoicedesk::testing
