#include <gtest/gtest.h>

#include "book_generator.h"
#include "data/account_file.h"
#include "data/archive_file.h"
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

}  // namespace
}  // namespace invoicedesk::testing
