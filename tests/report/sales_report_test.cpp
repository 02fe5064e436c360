#include "report/sales_report.h"

#include <gtest/gtest.h>

#include "report/report_positions.h"
#include "report_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

using namespace report_bytes;

class SalesReportTest : public TempDirTest {
protected:
    void writeBooks(std::string_view accounts, std::string_view archive) {
        writeFile("aa1.yyy", CompanySetup);
        writeFile("dbase.yyy", accounts);
        writeFile("aa22.yyy", archive);
        fileSystem_.setAttributes("aa22.yyy", attribute::ReadOnly + attribute::Hidden);
    }
    SalesReportSummary print() {
        files_.printer.create("lpt1");
        return printSalesReport(files_);
    }
};

TEST_F(SalesReportTest, EmptyAccountFileGivesOneSectionWithEmptyNameAndNumber) {
    writeBooks("", "11");
    print();
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + emptySection("", "") + ReportEnd);
}

TEST_F(SalesReportTest, AccountWithoutInvoicesPrintsHeadingRulesAndZeroTotals) {
    writeBooks(account("A1", "Alpha") + CrLf + account("B2", "Beta"),
               "11" + record("B2", "7", {{"1", "X", "Thing", "2.00", "2.00", "0.00", "0.00"}}, "2.00"));
    print();
    const std::string beta = SectionGap + heading("Beta", "B2") +
                             detail("7", "1", " X", "Thing", "     2.00", "     2.00") +
                             closing("0.00", "0.00", "2.00");
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + emptySection("Alpha", "A1") + beta + ReportEnd);
}

// Shipping stands on every item line and counts once; the stored grand total
// (999.99 here, deliberately not the sum) is never printed.
TEST_F(SalesReportTest, ThreeLineInvoiceCountsShippingOnceAndPrintsNoGrandTotal) {
    writeBooks(account("A1", "Alpha"),
               "11" + record("A1", "12",
                             {{"2", "ABC", "Widget", "12.50", "25.00", "1.25", "5.00"},
                              {"1", "MISC", "Fitting", "3.00", "3.00", "0.00", "5.00"},
                              {"10", "BOLT", "Bolts", "0.10", "1.00", "0.05", "5.00"}},
                             "999.99"));
    print();
    const std::string section =
        SectionGap + heading("Alpha", "A1") + detail("12", "2", " ABC", "Widget", "    12.50", "    25.00") +
        detail("12", "1", " MISC", "Fitting", "     3.00", "     3.00") +
        detail("12", "10", " BOLT", "Bolts", "     0.10", "     1.00") + closing("1.30", "5.00", "29.00");
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + section + ReportEnd);
}

// Records of one account print in archive order, whatever lies between them:
// a record of another account, one of an account no longer listed, and a
// record without items (which prints nothing and spoils nothing after it).
TEST_F(SalesReportTest, RecordsOfAnAccountPrintInArchiveOrder) {
    writeBooks(account("A1", "Alpha") + CrLf + account("B2", "Beta"),
               "11" + record("A1", "1", {{"1", "P", "First", "1.00", "1.00", "0.10", "2.00"}}, "3.10") +
                   record("B2", "2", {{"1", "Q", "Other", "4.00", "4.00", "0.00", "0.00"}}, "4.00") +
                   record("GONE", "3", {{"1", "R", "Deleted", "8.00", "8.00", "0.00", "0.00"}}, "8.00") +
                   record("A1", "4", {}, "") +
                   record("A1", "5", {{"3", "S", "Second", "1.50", "4.50", "0.00", "1.00"}}, "5.50"));
    const SalesReportSummary summary = print();
    const std::string alpha =
        SectionGap + heading("Alpha", "A1") + detail("1", "1", " P", "First", "     1.00", "     1.00") +
        detail("5", "3", " S", "Second", "     1.50", "     4.50") + closing("0.10", "3.00", "5.50");
    const std::string beta = SectionGap + heading("Beta", "B2") +
                             detail("2", "1", " Q", "Other", "     4.00", "     4.00") +
                             closing("0.00", "0.00", "4.00");
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + alpha + beta + ReportEnd);
    EXPECT_EQ(summary.unlistedRecords, 1);
}

// Shipping is added after the item followed by EndMark. A record cut off
// before it prints the lines it holds and adds no shipping, whether the file
// ends in its last item line, after a RecordMark pair, or the next record
// follows; the complete record after it adds its own.
TEST_F(SalesReportTest, ARecordCutOffBeforeItsEndMarkAddsNoShipping) {
    const std::vector<Item> items = {{"2", "ABC", "Widget", "12.50", "25.00", "1.25", "5.00"},
                                     {"1", "MISC", "Fitting", "3.00", "3.00", "0.00", "5.00"}};
    const std::string whole = record("A1", "12", items, "38.25");
    const std::string afterPair = RM + std::string{RM} + CrLf;
    const std::string firstLine = whole.substr(0, whole.find(afterPair) + afterPair.size());
    const std::string complete =
        record("A1", "13", {{"1", "P", "Pen", "1.00", "1.00", "0.10", "2.50"}}, "3.60");
    const std::string bothLines = detail("12", "2", " ABC", "Widget", "    12.50", "    25.00") +
                                  detail("12", "1", " MISC", "Fitting", "     3.00", "     3.00");
    const std::string firstDetail = detail("12", "2", " ABC", "Widget", "    12.50", "    25.00");
    const std::string penDetail = detail("13", "1", " P", "Pen", "     1.00", "     1.00");
    struct Case {
        const char* rule;
        std::string archive;
        std::string lines;
        std::string closing;
    };
    const std::vector<Case> cases = {
        {"the file ends before the EndMark", "11" + whole.substr(0, whole.find(EM)), bothLines,
         closing("1.25", "0.00", "28.00")},
        {"the file ends after a RecordMark pair", "11" + firstLine, firstDetail,
         closing("1.25", "0.00", "25.00")},
        {"the next record follows a RecordMark pair", "11" + firstLine + complete, firstDetail + penDetail,
         closing("1.35", "2.50", "26.00")},
        {"the record is whole", "11" + whole, bothLines, closing("1.25", "5.00", "28.00")},
    };
    for (const Case& c : cases) {
        writeBooks(account("A1", "Alpha"), c.archive);
        printer_.clear();
        print();
        EXPECT_EQ(printer_.bytes(),
                  title("Acme Tools") + SectionGap + heading("Alpha", "A1") + c.lines + c.closing + ReportEnd)
            << c.rule;
    }
}

TEST_F(SalesReportTest, AccountListedTwicePrintsItsLinesInBothSections) {
    writeBooks(account("A1", "Alpha") + CrLf + account("A1", "Again"),
               "11" + record("A1", "3", {{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"}}, "1.00"));
    print();
    const std::string lines =
        detail("3", "1", " P", "Pen", "     1.00", "     1.00") + closing("0.00", "0.00", "1.00");
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + SectionGap + heading("Alpha", "A1") + lines +
                                    SectionGap + heading("Again", "A1") + lines + ReportEnd);
}

// A1's lines are gathered while B1 prints: each of its listings prints them
// under its own name, a longer and a shorter one than the first.
TEST_F(SalesReportTest, GatheredAccountListedThriceUnderOtherNamesPrintsEachName) {
    writeBooks(account("B1", "Beta") + CrLf + account("A1", "Alpha") + CrLf +
                   account("A1", "Alpha, a much longer name than the first") + CrLf + account("A1", "Al"),
               "11" + record("A1", "3", {{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"}}, "1.00"));
    print();
    const std::string lines =
        detail("3", "1", " P", "Pen", "     1.00", "     1.00") + closing("0.00", "0.00", "1.00");
    EXPECT_EQ(printer_.bytes(), title("Acme Tools") + emptySection("Beta", "B1") + SectionGap +
                                    heading("Alpha", "A1") + lines + SectionGap +
                                    heading("Alpha, a much longer name than the first", "A1") + lines +
                                    SectionGap + heading("Al", "A1") + lines + ReportEnd);
}

// After the title 2 lines are counted; the first section is tested at 4. A
// first account with n detail lines leaves 2 + 2 + 3 + n + 2 counted, so the
// second section is tested at 11 + n: 50 prints on, 51 breaks the page.
struct PageBreakCase {
    const char* rule;
    int firstAccountLines;
    bool breaks;
};

class PageBreakTest : public SalesReportTest, public ::testing::WithParamInterface<PageBreakCase> {};

TEST_P(PageBreakTest, BreaksOnlyWhenMoreThanFiftyLinesAreCounted) {
    const int lines = GetParam().firstAccountLines;
    std::vector<Item> items(static_cast<std::size_t>(lines),
                            Item{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"});
    writeBooks(account("A1", "Alpha") + CrLf + account("B2", "Beta"),
               lines > 0 ? "11" + record("A1", "9", items, "0.00") : "11");
    print();

    std::string details;
    for (int index = 0; index < lines; ++index)
        details += detail("9", "1", " P", "Pen", "     1.00", "     1.00");
    const std::string purchased = std::to_string(lines) + ".00";
    const std::string expected = title("Acme Tools") + SectionGap + heading("Alpha", "A1") + details +
                                 closing("0.00", "0.00", purchased) + SectionGap +
                                 (GetParam().breaks ? PageBreak : "") + heading("Beta", "B2") +
                                 closing("0.00", "0.00", "0.00") + ReportEnd;
    EXPECT_EQ(printer_.bytes(), expected);
    // After a break 3 lines are counted, then the section's 3 + 0 + 2.
    EXPECT_EQ(files_.printedLines, GetParam().breaks ? 8 : 11 + lines + 5);
}

INSTANTIATE_TEST_SUITE_P(CountedLines, PageBreakTest,
                         ::testing::Values(PageBreakCase{"first_section_never_breaks_second_at_11", 0, false},
                                           PageBreakCase{"exactly_50_counted_prints_on", 39, false},
                                           PageBreakCase{"51_counted_breaks", 40, true}),
                         [](const auto& info) { return std::string(info.param.rule); });

// Sections of empty accounts count 7 lines each: the 8th section is tested at
// 4 + 7 * 7 = 53 and breaks, after which the count starts again from 3.
TEST_F(SalesReportTest, PageBreaksRecurAfterEachFiftyCountedLines) {
    std::string accounts;
    for (int index = 1; index <= 16; ++index) {
        if (index > 1) accounts += CrLf;
        std::string number = "N";
        number += std::to_string(index);
        accounts += account(number, "Name");
    }
    writeBooks(accounts, "11");
    print();
    std::string expected = title("Acme Tools");
    for (int index = 1; index <= 16; ++index) {
        expected += SectionGap;
        if (index == 8 || index == 15) expected += PageBreak;
        std::string number = "N";
        number += std::to_string(index);
        expected += heading("Name", number);
        expected += closing("0.00", "0.00", "0.00");
    }
    EXPECT_EQ(printer_.bytes(), expected + ReportEnd);
}

TEST_F(SalesReportTest, LeavesTheArchiveAtAttributes32) {
    writeBooks(account("A1", "Alpha"), "11");
    print();
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Archive);
}

// An invoice window holds "aa21.yyy" open for writing while the report runs.
TEST_F(SalesReportTest, LeavesTheOpenInvoiceLinesFileAsItWas) {
    writeBooks(account("A1", "Alpha"), "11");
    files_.invoiceLines.create("aa21.yyy");
    files_.invoiceLines.writeText("first");
    print();
    ASSERT_EQ(files_.invoiceLines.state(), TextFile::State::Writing);
    EXPECT_EQ(files_.invoiceLines.name(), "aa21.yyy");
    files_.invoiceLines.writeText("second");
    files_.invoiceLines.close();
    EXPECT_EQ(readFile("aa21.yyy"), "firstsecond");
}

TEST_F(SalesReportTest, MissingArchiveFailsWithCode2AfterTheTitle) {
    writeFile("aa1.yyy", CompanySetup);
    writeFile("dbase.yyy", account("A1", "Alpha"));
    try {
        print();
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::FileNotFound);
    }
    EXPECT_EQ(printer_.bytes(), title("Acme Tools"));
}

TEST_F(SalesReportTest, NumberThatIsNotANumberFailsWith106) {
    writeBooks(account("A1", "Alpha"),
               "11" + record("A1", "1", {{"1", "P", "Pen", "1.0x", "1.00", "0.00", "0.00"}}, "1.00"));
    try {
        print();
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::InvalidNumericFormat);
    }
}

// Books as users bring them: header line 2 of a record of a listed account
// with a salesman holding byte 250, and a damaged record of an account no
// longer listed. The report reads neither line, and prints in full.
TEST_F(SalesReportTest, DamageInLinesTheReportDoesNotReadFailsNothing) {
    std::string archive = "11";
    archive.append(record("A1", "8", {{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"}}, "1.00"));
    std::string withFieldEnd =
        record("A1", "3", {{"2", "Q", "Quill", "2.00", "4.00", "0.20", "1.00"}}, "5.20");
    withFieldEnd.insert(withFieldEnd.find("Sam") + 2, 1, FE);
    archive.append(withFieldEnd);
    archive.append(record("GONE", "5", {{"1", "X", "X", "1.0.0", "1.00", "0.00", "0.00"}}, "1.00"));
    archive.append(record("A1", "9", {{"3", "R", "Ruler", "1.00", "3.00", "0.00", "2.50"}}, "5.50"));
    writeBooks(account("A1", "Alpha"), archive);
    const SalesReportSummary summary = print();
    std::string expected = title("Acme Tools");
    expected.append(SectionGap);
    expected.append(heading("Alpha", "A1"));
    expected.append(detail("8", "1", " P", "Pen", "     1.00", "     1.00"));
    expected.append(detail("3", "2", " Q", "Quill", "     2.00", "     4.00"));
    expected.append(detail("9", "3", " R", "Ruler", "     1.00", "     3.00"));
    expected.append(closing("0.20", "3.50", "8.00"));
    expected.append(ReportEnd);
    EXPECT_EQ(printer_.bytes(), expected);
    EXPECT_EQ(summary.unlistedRecords, 1);
}

// A damaged item line in a record of the second account: the first section
// in full, then the second's heading and its lines before the damaged one,
// then 106, as reading account by account fails.
TEST_F(SalesReportTest, ADamagedItemLineOfTheSecondAccountFailsAfterItsLinesBeforeIt) {
    std::string archive = "11";
    archive.append(record("B2", "4",
                          {{"1", "G", "Good", "1.00", "1.00", "0.00", "0.00"},
                           {"1", "H", "Bad", "1.00", "1.0x", "0.00", "0.00"}},
                          "2.00"));
    archive.append(record("A1", "6", {{"2", "P", "Pen", "1.00", "2.00", "0.10", "1.00"}}, "3.10"));
    std::string accounts = account("A1", "Alpha");
    accounts.append(CrLf);
    accounts.append(account("B2", "Beta"));
    writeBooks(accounts, archive);
    try {
        print();
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::InvalidNumericFormat);
    }
    std::string expected = title("Acme Tools");
    expected.append(SectionGap);
    expected.append(heading("Alpha", "A1"));
    expected.append(detail("6", "2", " P", "Pen", "     1.00", "     2.00"));
    expected.append(closing("0.10", "1.00", "2.00"));
    expected.append(SectionGap);
    expected.append(heading("Beta", "B2"));
    expected.append(detail("4", "1", " G", "Good", "     1.00", "     1.00"));
    EXPECT_EQ(printer_.bytes(), expected);
}

}  // namespace
}  // namespace invoicedesk::testing
