/*
 * Checks the two line files of an invoice: the records with FE-separated texts and the display
 * items of five text lines each. Records go through the open `files_.invoiceLines`, while the
 * display append and both readers open and close by themselves. Expected contents are spelled out
 * byte by byte, so a change in rounding, separators or line ends shows up here.
 */
#include <gtest/gtest.h>

#include "data/invoice_files.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

using InvoiceFilesTest = RecordsTest;

TEST_F(InvoiceFilesTest, LineRecordsAreWrittenWithTheirRoundingsAndReadBack) {
    files_.invoiceLines.create(InvoiceLinesFileName);
    writeInvoiceLine(files_.invoiceLines, {"ABC", "Abacus", 10, 1.6, 16, 0});
    // Amounts get two decimals with halves going up: 1.005 becomes 1.01, although its nearest
    // double lies just below 1.005, so plain rounding of the binary value would give 1.00.
    writeInvoiceLine(files_.invoiceLines, {"D", "", 1.005, 3, 3.015, 0.24875});
    files_.invoiceLines.close();
    EXPECT_EQ(readFile(InvoiceLinesFileName), "ABC" + Fe + "Abacus" + Fe + "10.00 2 16.00 0.00" + CrLf + "D" +
                                                  Fe + Fe + "1.01 3 3.02 0.25" + CrLf);

    const std::vector<InvoiceLineRecord> lines = readInvoiceLines(files_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].productCode, "ABC");
    EXPECT_EQ(lines[0].quantity, 2) << "what is read back is the rounded value";
    EXPECT_EQ(lines[0].lineAmount, 16);
    EXPECT_EQ(lines[1].description, "");
    EXPECT_EQ(lines[1].unitPrice, 1.01);
    EXPECT_EQ(lines[1].lineTax, 0.25);
    // The reader must leave the shared file closed.
    EXPECT_EQ(files_.invoiceLines.state(), TextFile::State::Closed);
}

TEST_F(InvoiceFilesTest, AnEmptyLinesFileHasNoLines) {
    writeFile(InvoiceLinesFileName, "");
    writeFile(DisplayLinesFileName, "");
    EXPECT_TRUE(readInvoiceLines(files_).empty());
    EXPECT_TRUE(readDisplayLines(files_).empty());
}

TEST_F(InvoiceFilesTest, DisplayLinesAreFiveLinesAnItem) {
    // The file has to exist beforehand, because appending to a missing one fails.
    writeFile(DisplayLinesFileName, "");
    const InvoiceLineRecord line{"ABC", "Abacus", 10, 1.6, 16, 0};
    const DisplayLine shown = displayLineOf(line);
    EXPECT_EQ(shown.unitPrice, "10.00");
    EXPECT_EQ(shown.quantity, "2");
    EXPECT_EQ(shown.lineAmount, "16.00");
    appendDisplayLine(files_, shown);
    // All 130 characters are written; only reading cuts them to 122. The other 8 are dropped and
    // not taken for the next line, so the amount still lands in its own field.
    appendDisplayLine(files_, DisplayLine{"X", std::string(130, 'd'), "1.00", "1", "1.00"});
    EXPECT_EQ(readFile(DisplayLinesFileName), "ABC" + CrLf + "Abacus" + CrLf + "10.00" + CrLf + "2" + CrLf +
                                                  "16.00" + CrLf + "X" + CrLf + std::string(130, 'd') + CrLf +
                                                  "1.00" + CrLf + "1" + CrLf + "1.00" + CrLf);
    const std::vector<DisplayLine> items = readDisplayLines(files_);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].description, "Abacus");
    EXPECT_EQ(items[1].description, std::string(122, 'd')) << "display lines are read at most 122 long";
    EXPECT_EQ(items[1].lineAmount, "1.00");
}

TEST_F(InvoiceFilesTest, AMissingDisplayFileFailsWithTwo) {
    EXPECT_EQ(failureCode([&] { appendDisplayLine(files_, DisplayLine{}); }), failure_code::FileNotFound);
    EXPECT_EQ(failureCode([&] { readInvoiceLines(files_); }), failure_code::FileNotFound);
}

TEST_F(InvoiceFilesTest, TheDisplayAppendIsWholeWhateverCallFails) {
    expectOldOrNewAfterEachFailure({{std::string(DisplayLinesFileName), {"A" + CrLf}}}, [](DataFiles& files) {
        appendDisplayLine(files, DisplayLine{"B", "b", "1.00", "1", "1.00"});
    });
}

}  // namespace
}  // namespace invoicedesk::testing
