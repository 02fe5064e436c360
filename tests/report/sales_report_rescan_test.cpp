#include <gtest/gtest.h>

#include "book_generator.h"
#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/file_failure.h"
#include "data/marks.h"
#include "data/setup_file.h"
#include "report/sales_report.h"
#include "report/sales_report_layout.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

// The report as it reads when described account by account: the archive
// rescanned from its start for every account of "dbase.yyy".
void printByRescanningPerAccount(DataFiles& files) {
    DataFiles own(files.fileSystem, files.printerPort, files.clock);
    files.printedLines = 0;
    printReportTitle(files.printer, files.printedLines, readCompanyLines(own).name);
    for (const AccountRecord& account : readAccounts(own)) {
        AccountLines lines;
        for (const ArchiveRecord& record : recordsOfAccount(own.archive, account.accountNumber))
            lines.add(record);
        own.archive.close();
        printAccountSection(files.printer, files.printedLines, account, lines);
    }
    printReportEnd(files.printer);
}

class SalesReportRescanTest : public TempDirTest, public ::testing::WithParamInterface<std::uint64_t> {};

// Books with accounts listed twice, accounts without invoices, records of
// deleted accounts, records without items and copies printed twice.
TEST_P(SalesReportRescanTest, OnePassPrintsTheBytesOfTheRescan) {
    bench::BookShape shape;
    shape.seed = GetParam();
    shape.accounts = 40;
    shape.records = 400;
    const bench::BookFacts facts = bench::writeBook(files_, shape);
    ASSERT_GT(facts.unlistedRecords, 0);
    ASSERT_GT(facts.itemlessRecords, 0);

    files_.printer.create("lpt1");
    printByRescanningPerAccount(files_);
    const std::string rescanned = printer_.bytes();
    const std::int16_t rescannedLines = files_.printedLines;
    printer_.clear();

    const SalesReportSummary summary = printSalesReport(files_);
    EXPECT_EQ(printer_.bytes(), rescanned);
    EXPECT_EQ(files_.printedLines, rescannedLines);
    EXPECT_EQ(summary.unlistedRecords, facts.unlistedRecords);
}

INSTANTIATE_TEST_SUITE_P(GeneratedBooks, SalesReportRescanTest, ::testing::Values(1u, 2u, 3u, 20240607u));

// The printed bytes and the failure code (0: none) of one way of printing.
struct Printed {
    std::string bytes;
    int failure = 0;
};

class SalesReportDamagedArchiveTest : public TempDirTest {
protected:
    Printed printWith(void (*print)(DataFiles&)) {
        printer_.clear();
        Printed printed;
        try {
            files_.printer.create("lpt1");
            print(files_);
        } catch (const FileFailure& failure) {
            printed.failure = failure.code();
        }
        printed.bytes = printer_.bytes();
        return printed;
    }
};

// Damaged and odd archives print (or fail) as the per-account rescan does:
// the same bytes, the same code after the same bytes.
TEST_F(SalesReportDamagedArchiveTest, PrintsAndFailsAsTheRescan) {
    bench::BookShape shape;
    shape.seed = 5;
    shape.accounts = 3;
    shape.records = 6;
    bench::writeBook(files_, shape);
    const std::string listed = readAccounts(files_).front().accountNumber;

    const std::string fe(1, static_cast<char>(FieldEnd));
    const std::string rm(1, static_cast<char>(RecordMark));
    const std::string em(1, static_cast<char>(EndMark));
    const std::string crLf = "\r\n";
    const auto head = [&](const std::string& account, const std::string& number) {
        return crLf + rm + account + fe + number + crLf + "Acme" + fe + fe + "1 Main" + fe + "Town" + fe + "3/7/1994" +
               fe + "3/1/1994" + fe + "PO" + fe + "Net 30" + fe + "Sam" + fe + number + crLf;
    };
    const std::string item = " 2 ABC" + fe + "Abacus" + fe + "3.25 6.50 0.39 4.00 ";
    const std::string last = item + em + "10.89";
    struct Case {
        const char* rule;
        std::string archive;
    };
    const std::vector<Case> cases = {
        {"an empty archive", ""},
        {"the placeholder alone", "11"},
        {"records of a listed account around an unlisted one",
         "11" + head(listed, "7") + item + rm + rm + crLf + last + head("nobody", "8") + last + head(listed, "9") +
             last},
        {"a bad number in a record of an unlisted account",
         "11" + head(listed, "7") + last + head("nobody", "8") + " 2 ABC" + fe + "A" + fe + "3.2.5 1 1 1 " + em + "1"},
        {"a bad number in header line 1", "11" + head(listed, "7") + last + head(listed, "7x") + last},
        {"a bad grand total at the end", "11" + head(listed, "7") + item + em + "1O.89"},
        {"a byte 26 in the middle of a record", "11" + head(listed, "7") + item + "\x1a" + em + "1" + head(listed, "8")},
        {"a field running over a line end", "11" + head(listed, "7") + " 2 ABC" + fe + "Aba\r\n" + rm + "x" + fe +
                                                "3.25 6.50 0.39 4.00 " + em + "1"},
        {"junk lines and records without items", "11\r\njunk\r\n" + head(listed, "7") + head(listed, "8") +
                                                     "\r\nmore junk" + head(listed, "9")},
        {"amounts the shortcut does not format", "11" + head(listed, "7") + " 1.5 ABC" + fe + "A" + fe +
                                                     "1e3 -0 .125 2.5 " + em + "9"},
    };
    for (const Case& c : cases) {
        writeFile(ArchiveFileName, c.archive);
        const Printed rescanned = printWith(printByRescanningPerAccount);
        const Printed onePass = printWith([](DataFiles& files) { printSalesReport(files); });
        EXPECT_EQ(onePass.failure, rescanned.failure) << c.rule;
        EXPECT_EQ(onePass.bytes, rescanned.bytes) << c.rule;
    }
}

}  // namespace
}  // namespace invoicedesk::testing
