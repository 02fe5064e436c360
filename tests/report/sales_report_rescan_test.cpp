#include <gtest/gtest.h>

#include <algorithm>

#include "book_generator.h"
#include "damaged_archive_parts.h"
#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/field_reading.h"
#include "data/marks.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "report/sales_report.h"
#include "report/report_positions.h"
#include "report/sales_report_layout.h"
#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// The detail line of one item, laid out from its numbers as read (the
// report lays it out from their stored text).
std::string detailLineOf(std::int32_t invoiceNumber, const ArchiveItem& item) {
    using namespace report_position;
    const auto rightAligned = [](double amount) {
        const std::string text = formatMoney(amount);
        return std::string(DetailColumnWidth - std::min(DetailColumnWidth, text.size()), ' ') + text;
    };
    return "      " + formatInteger(invoiceNumber) + std::string(QuantityAt.view()) +
           formatQuantity(item.quantity) + std::string(ProductCodeAt.view()) + item.productCode +
           std::string(DescriptionAt.view()) + item.description + std::string(UnitPriceAt.view()) +
           rightAligned(item.unitPrice) + std::string(LineAmountAt.view()) + rightAligned(item.lineAmount) +
           std::string(escp::LineEnd);
}

// The report read account by account, literally: for each account of
// "dbase.yyy" its heading is sent, then the archive is read from its start
// with the file object's own operations: a line that begins with RecordMark
// is a header line 1 (its account and number read); of a record of the
// account, header line 2 is dropped and each item's numbers are read and its
// detail line sent at once; every other line is dropped whole. A failure
// ends the reading where it comes, after what was sent before it. (The
// report reads a header line 2 with a CR inside a field, and an item line
// with a byte 250 in its description, as the view does, where this reading
// does not: the books here hold neither; reset_test pins those.)
void printByRescanningPerAccount(DataFiles& files) {
    DataFiles own(files.fileSystem, files.printerPort, files.clock);
    TextFile& printer = files.printer;
    TextFile& archive = own.archive;
    files.printedLines = 0;
    printReportTitle(printer, files.printedLines, readCompanyLines(own).name);
    std::vector<AccountRecord> accounts = readAccounts(own);
    if (accounts.empty()) accounts.emplace_back();
    const auto firstByte = [&archive] { return static_cast<unsigned char>(archive.unread().front()); };
    for (const AccountRecord& account : accounts) {
        std::string head;
        appendSectionHead(head, files.printedLines, account);
        printer.writeText(head);
        int lineCount = 0;
        InvoiceSums totals;
        archive.openRead(ArchiveFileName);
        while (!archive.atEnd()) {
            if (firstByte() != RecordMark) {
                archive.skipLine();
                continue;
            }
            archive.readChar();
            const std::string accountNumber = readField(archive);
            const std::int32_t invoiceNumber = archive.readInteger();
            archive.skipLine();
            if (accountNumber != account.accountNumber) continue;
            archive.skipLine();  // header line 2
            for (bool more = true;
                 more && !archive.atEnd() && firstByte() != CarriageReturn && firstByte() != RecordMark;) {
                ArchiveItem item;
                item.quantity = archive.readNumber();
                item.productCode = readField(archive);
                item.description = readField(archive);
                item.unitPrice = archive.readNumber();
                item.lineAmount = archive.readNumber();
                item.lineTax = archive.readNumber();
                item.shipping = archive.readNumber();
                totals.tax += item.lineTax;
                totals.subtotal += item.lineAmount;
                ++lineCount;
                printer.writeText(detailLineOf(invoiceNumber, item));
                archive.readChar();  // the blank after the shipping
                if (archive.readChar() == EndMark) {
                    totals.shipping += item.shipping;  // after the last item, once
                    archive.readNumber();              // the grand total
                    more = false;
                } else {
                    archive.readChar();
                }
                archive.skipLine();
            }
        }
        archive.close();
        std::string end;
        appendSectionEnd(end, files.printedLines, lineCount, totals);
        printer.writeText(end);
    }
    printReportEnd(printer);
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

// An archive whose detail lines outweigh what one reading may hold: the
// later readings go by the first one's places and make each section's room
// from the bytes of its account's records.
TEST_F(TempDirTest, SeveralReadingsPrintTheBytesOfTheRescan) {
    bench::BookShape shape;
    shape.accounts = 12;
    shape.archiveBytes = 2'500'000;
    bench::writeBook(files_, shape);
    files_.printer.create("lpt1");
    printByRescanningPerAccount(files_);
    const std::string rescanned = printer_.bytes();
    printer_.clear();

    FaultyFileSystem counted(fileSystem_);
    DataFiles files(counted, printer_, clock_);
    files.printer.create("lpt1");
    printSalesReport(files);
    EXPECT_EQ(printer_.bytes(), rescanned);
    const auto& calls = counted.log();
    EXPECT_GE(std::count(calls.begin(), calls.end(), "openRead " + std::string(ArchiveFileName)), 2);
}

// The printed bytes and the failure (code, file and cause; "": none) of one
// way of printing.
struct Printed {
    std::string bytes;
    std::string failure;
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
            printed.failure =
                std::to_string(failure.code()) + ' ' + failure.fileName() + ": " + failure.cause();
        }
        printed.bytes = printer_.bytes();
        return printed;
    }
};

// Damaged and odd archives print (or fail) as the report read account by
// account does: the same bytes, the same code after the same bytes. What that
// reading passes over (header line 2, the lines of other accounts' records)
// fails nothing.
TEST_F(SalesReportDamagedArchiveTest, PrintsAndFailsAsTheRescan) {
    const DamagedArchiveParts parts = writeSmallBooks(files_);
    const auto& [listed, second, fe, rm, em, item, last] = parts;
    const auto head = [&](const std::string& account, const std::string& number) {
        return parts.head(account, number);
    };
    struct Case {
        const char* rule;
        std::string archive;
    };
    std::vector<Case> cases = {
        {"an empty archive", ""},
        {"the placeholder alone", "11"},
        {"records of a listed account around an unlisted one", "11" + head(listed, "7") + item + rm + rm +
                                                                   CrLf + last + head("nobody", "8") + last +
                                                                   head(listed, "9") + last},
        {"a bad number in a record of an unlisted account", "11" + head(listed, "7") + last +
                                                                head("nobody", "8") + " 2 ABC" + fe + "A" +
                                                                fe + "3.2.5 1 1 1 " + em + "1"},
        {"a bad number in header line 1", "11" + head(listed, "7") + last + head(listed, "7x") + last},
        {"a bad grand total at the end", "11" + head(listed, "7") + item + em + "1O.89"},
        {"a byte 26 in the middle of a record",
         "11" + head(listed, "7") + item + "\x1a" + em + "1" + head(listed, "8")},
        {"a field running over a line end", "11" + head(listed, "7") + " 2 ABC" + fe + "Aba\r\n" + rm + "x" +
                                                fe + "3.25 6.50 0.39 4.00 " + em + "1"},
        {"junk lines and records without items",
         "11\r\njunk\r\n" + head(listed, "7") + head(listed, "8") + "\r\nmore junk" + head(listed, "9")},
        {"amounts the shortcut does not format",
         "11" + head(listed, "7") + " 1.5 ABC" + fe + "A" + fe + "1e3 -0 .125 2.5 " + em + "9"},
        // Stored texts that are numbers but not in the form the writers give
        // them print as formatAmount gives their values.
        {"amounts stored in other forms",
         "11" + head(listed, "7") + " 05 ABC" + fe + "A" + fe + "5 5.5 05.00 -0.00 " + rm + rm + CrLf +
             " -0 B" + fe + "B" + fe + "+3.00 1e2 12345678901.23 0.005 " + rm + rm + CrLf +
             " 1234567890123 C" + fe + "C" + fe + "-0.05 -12.345 999999999999.99 -1234567890.12 " + rm + rm +
             CrLf + " +2 D" + fe + "D" + fe + "0.10 10 1.000 -5 " + em + "1"},
        {"a long item line", "11" + head(listed, "7") + " 3 " + std::string(40, 'C') + fe +
                                 std::string(60, 'D') + fe + "1.25 3.75 0.30 2.00 " + rm + rm + CrLf + last},
        {"a description over a line end in a listed record",
         "11" + head(listed, "7") + " 2 ABC" + fe + "Aba\r\ncus" + fe + "3.25 6.50 0.39 4.00 " + em + "1"},
        {"a bad number after many good lines",
         "11" + head(listed, "7") + item + rm + rm + CrLf + item + rm + rm + CrLf + " 2 ABC" + fe + "A" + fe +
             "3.25 6.50 0.3.9 4.00 " + em + "1" + head(listed, "8") + last + head(listed, "9") + last},
        {"a damaged item line in a record of the second account",
         "11" + head(listed, "7") + last + head(second, "8") + item + rm + rm + CrLf + " 2 ABC" + fe + "A" +
             fe + "3.25 6.5O 0.39 4.00 " + em + "1" + head(listed, "9") + last},
        {"a salesman holding a field end in a listed record",
         "11" + head(listed, "7") + last + CrLf + rm + listed + fe + "8" + CrLf + "x" + fe + fe + fe + fe +
             fe + fe + fe + fe + "Jo" + fe + "e" + fe + "8" + CrLf + last},
        {"a line inside a listed record that begins with RecordMark",
         "11" + head(listed, "7") + " 2 ABC" + fe + "Aba\r\n" + rm + second + fe + "3.25 6.50 0.39 4.00 " +
             em + "1" + head(second, "8") + last},
        {"records cut off before their EndMark", "11" + head(listed, "7") + item + rm + rm + CrLf +
                                                     head(listed, "8") + item + rm + rm + CrLf + last +
                                                     head(listed, "9") + item},
        {"a bad integer in header line 2 of a listed record",
         "11" + head(listed, "7") + last + CrLf + rm + listed + fe + "8" + CrLf + "x" + fe + fe + fe + fe +
             fe + fe + fe + fe + fe + "8x" + CrLf + last},
    };
    // Item lines of many lengths, each number form at every place in them;
    // and the same with a bad number in the last line.
    const std::vector<std::string> numberForms = {"3.25",           "05.00", "-0.00", "+3.00",
                                                  "12345678901.23", "7",     "0.5"};
    const std::vector<std::string> otherForms = {"1e2", ".5", "5."};
    std::string sweep = "11" + head(listed, "7");
    for (std::size_t length = 0; length <= 80; ++length) {
        std::vector<std::string> numbers;
        for (std::size_t k = 0; k < 5; ++k) numbers.push_back(numberForms[(length + k) % numberForms.size()]);
        if (length % 3 == 2) numbers[length % 5] = otherForms[length % otherForms.size()];
        sweep += " " + numbers[0] + " C" + fe + std::string(length, 'd') + fe + numbers[1] + " " +
                 numbers[2] + " " + numbers[3] + " " + numbers[4] + " " + rm + rm + CrLf;
    }
    sweep += last;
    cases.push_back({"item lines of every length", sweep});
    cases.push_back(
        {"item lines of every length, then a bad number",
         sweep + head(listed, "8") + " 2 ABC" + fe + "A" + fe + "3.25 6.50 0.39 4..00 " + em + "1" + sweep});

    const auto printBoth = [&](const char* list) {
        int failures = 0;
        for (const Case& c : cases) {
            writeFile(ArchiveFileName, c.archive);
            const Printed rescanned = printWith(printByRescanningPerAccount);
            const Printed onePass = printWith([](DataFiles& files) { printSalesReport(files); });
            EXPECT_EQ(onePass.failure, rescanned.failure) << c.rule << ", " << list;
            EXPECT_EQ(onePass.bytes, rescanned.bytes) << c.rule << ", " << list;
            if (!rescanned.failure.empty()) ++failures;
        }
        EXPECT_GE(failures, 5) << list;  // the damaged cases do fail
    };
    printBoth("each account listed once");
    // The first account listed twice before the others: the first reading
    // prints it alone and the second gathers the others' records, going to
    // them by the places the first met.
    const std::vector<AccountRecord> accounts = readAccounts(files_);
    std::string list = encodeAccountRecord(accounts.at(0));
    for (const AccountRecord& account : accounts) list += CrLf + encodeAccountRecord(account);
    writeFile("dbase.yyy", list);
    ASSERT_EQ(readAccounts(files_).size(), accounts.size() + 1);
    printBoth("the first account listed twice, first");
}

}  // namespace
}  // namespace invoicedesk::testing
