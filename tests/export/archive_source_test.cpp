/*
 * Checks ArchiveSource, which splits archive bytes into records for the export, against the
 * program's own archive reader and against small archives put together in the tests. readAll calls
 * next until it returns false, and expectSameRecord compares a result with the record it should
 * equal. Damaged and cut-off records have their own tests, which also look at the sound records
 * around them, and the last test covers where reading stops.
 */
#include "export/archive_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "book_generator.h"
#include "data/archive_file.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "export_fixture.h"

namespace invoicedesk::testing {
namespace {

std::vector<SourceRecord> readAll(std::string_view bytes) {
    ArchiveSource source(bytes);
    std::vector<SourceRecord> records;
    // The same object is passed to next again and again and copied out after each successful call,
    // so next must clear what the previous record left in it, such as its items or its damage
    // text.
    SourceRecord record;
    while (source.next(record)) records.push_back(record);
    return records;
}

void expectSameRecord(const SourceRecord& got, const ArchiveRecord& want) {
    EXPECT_EQ(got.damage, "");
    const ArchiveHeader& a = got.header;
    const ArchiveHeader& b = want.header;
    EXPECT_EQ(a.accountNumber, b.accountNumber);
    EXPECT_EQ(a.invoiceNumber, b.invoiceNumber);
    EXPECT_EQ(std::vector<std::string>({a.buyerName, a.buyerPoBox, a.buyerAddress, a.buyerCity, a.invoiceDate,
                                        a.dateOrdered, a.poNumber, a.terms, a.salesman}),
              std::vector<std::string>({b.buyerName, b.buyerPoBox, b.buyerAddress, b.buyerCity, b.invoiceDate,
                                        b.dateOrdered, b.poNumber, b.terms, b.salesman}));
    // Stops before the loop would index past the shorter list. A fatal assertion returns from this
    // helper and not from the test that called it.
    ASSERT_EQ(got.items.size(), want.items.size());
    for (std::size_t i = 0; i < got.items.size(); ++i) {
        const SourceItem& x = got.items[i];
        const ArchiveItem& y = want.items[i];
        EXPECT_EQ(x.quantity, formatAmount(y.quantity, 0));
        // The program's reader leaves the blank before the product code in place, and the source
        // does not.
        EXPECT_EQ(" " + std::string(x.productCode), y.productCode);
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(std::vector<std::optional<double>>(
                      {parseNumber(x.unitPrice), x.lineAmount, x.lineTax, parseNumber(x.shipping)}),
                  std::vector<std::optional<double>>({y.unitPrice, y.lineAmount, y.lineTax, y.shipping}));
        // The amount and the tax come both as numbers and as text, and the two forms have to
        // agree.
        EXPECT_EQ(parseNumber(x.lineAmountText), y.lineAmount);
        EXPECT_EQ(parseNumber(x.lineTaxText), y.lineTax);
    }
    EXPECT_EQ(got.grandTotal.empty() ? 0 : parseNumber(got.grandTotal), want.grandTotal);
    // In a sound record the end mark stands after the last item line, so a record without items
    // has none.
    EXPECT_EQ(got.endedWithEndMark, !want.items.empty());
}

using ArchiveSourceTest = TempDirTest;

// The export's reader gives what the program's archive reader gives, on
// generated books with every oddity a real archive holds.
TEST_F(ArchiveSourceTest, SoundBooksReadAsTheProgramReadsThem) {
    bench::BookShape shape;
    shape.seed = 21;
    shape.accounts = 30;
    shape.records = 400;
    bench::writeBook(files_, shape);
    const std::string bytes = readFile(ArchiveFileName);
    const std::vector<ArchiveRecord> want = readArchiveRecords(files_.archive);
    const std::vector<SourceRecord> got = readAll(bytes);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(got[i].ordinal, i + 1);
        // The offset points at the mark that starts the record. char may be signed, so the byte is
        // cast before it is compared.
        EXPECT_EQ(static_cast<unsigned char>(bytes[got[i].offset]), RecordMark);
        expectSameRecord(got[i], want[i]);
    }
}

TEST_F(ArchiveSourceTest, CopiesOfOnePrintHaveTheSameBytesWhereverTheyStand) {
    const std::string archive = archiveOf({invoiceSeven(), invoiceSeven(), invoiceNine(), invoiceNine()});
    const std::vector<SourceRecord> got = readAll(archive);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].bytes, got[1].bytes);
    EXPECT_EQ(got[2].bytes, got[3].bytes);
    // The record's bytes leave out the first two of the encoding. The last copy above ends with
    // the archive itself, so neither position nor neighbours may show in them.
    EXPECT_EQ(got[0].bytes, encodeArchiveRecord(invoiceSeven()).substr(2));
}

TEST_F(ArchiveSourceTest, AHeaderLineTwoWithAFieldTooManyHoldsItInTheSalesman) {
    ArchiveRecord seven = invoiceSeven();
    seven.header.salesman = std::string("Sue") + FE + "Jo";
    const std::string archive = archiveOf({seven, invoiceEight()});
    const std::vector<SourceRecord> got = readAll(archive);
    ASSERT_EQ(got.size(), 2u);
    expectSameRecord(got[0], seven);
    expectSameRecord(got[1], invoiceEight());
}

// One damage each; the record is named with the reason and the records
// after it are read all the same.
TEST_F(ArchiveSourceTest, ADamagedRecordIsGivenWithItsReasonAndTheNextOneRead) {
    const std::string seven = encodeArchiveRecord(invoiceSeven());
    const std::string eight = encodeArchiveRecord(invoiceEight());
    const std::string nine = encodeArchiveRecord(invoiceNine());
    // Replaces the first match. The search text must occur, since replace throws out_of_range when
    // find gives npos.
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* rule;
        std::string damaged;  // in place of invoice 7's record
        std::string reason;
    };
    const Case cases[] = {
        {"an invoice number that is no number", replaced(seven, "7\r\n", "7x\r\n"),
         "the invoice number of header line 1 is not a number: 7x"},
        {"header line 1 without its field end", replaced(seven, std::string("100") + FE, "100"),
         "header line 1 has no field end after the account number"},
        {"header line 2 with a field too few", replaced(seven, std::string("Sue") + FE, "Sue"),
         "header line 2 has 8 field ends where 9 belong"},
        {"a repeated number that is no number",
         replaced(seven, std::string(1, FE) + "7\r\n ", std::string(1, FE) + "#\r\n "),
         "the invoice number of header line 2 is not a number: #"},
        {"a quantity that is no number", replaced(seven, " 2 ABC", " 2x ABC"),
         "item line 1: the quantity is not a number: 2x"},
        {"a line cut before its description ends", replaced(seven, std::string("Widget") + FE, "Widget"),
         "item line 1: an item line is cut off before its description ends"},
        {"a tax that is no number", replaced(seven, "0.83", "0.8.3"),
         "item line 1: the line tax is not a number: 0.8.3"},
        {"a line cut before its line tax", replaced(seven, std::string("0.00 4.00 ") + EM + "18.33", ""),
         "item line 2: an item line is cut off before its line tax"},
        {"a grand total that is no number", replaced(seven, "18.33", "18,33"),
         "item line 2: the grand total is not a number: 18,33"},
        {"the end mark without a total", replaced(seven, "18.33", ""),
         "item line 2: the grand total is missing after the end mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string archive = std::string(ArchivePlaceholder) + c.damaged + eight + nine;
        const std::vector<SourceRecord> got = readAll(archive);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].damage, c.reason);
        expectSameRecord(got[1], invoiceEight());
        expectSameRecord(got[2], invoiceNine());
        // The damaged record keeps its place in the count.
        EXPECT_EQ(got[2].ordinal, 3u);
    }
}

TEST_F(ArchiveSourceTest, ARecordCutOffBeforeItsEndMarkHasNone) {
    std::string archive = archiveOf({invoiceNine(), invoiceSeven()});
    archive.resize(archive.find(" 1 MISC"));  // after invoice 7's first item line and its marks
    const std::vector<SourceRecord> got = readAll(archive);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].items.empty());
    EXPECT_FALSE(got[0].endedWithEndMark);
    // Being cut off between item lines is not damage; the missing end mark is the sign of it.
    // Invoice 9 above lacks the mark too, because it has no items.
    EXPECT_EQ(got[1].damage, "");
    EXPECT_EQ(got[1].items.size(), 1u);
    EXPECT_FALSE(got[1].endedWithEndMark);
}

TEST_F(ArchiveSourceTest, ReadingStopsAtAByte26AndLinesAreCountedAsTheReadersCountThem) {
    std::string archive = archiveOf({invoiceSeven(), invoiceEight()});
    // The byte 26 goes in front of the second invoice's record mark, so that record is not found
    // at all.
    archive.insert(archive.find(std::string(1, RM) + "300"), "\x1A");
    ArchiveSource source(archive);
    SourceRecord record;
    ASSERT_TRUE(source.next(record));
    EXPECT_EQ(source.lineAt(record.offset), 2u);
    EXPECT_FALSE(source.next(record));
    EXPECT_EQ(readAll(std::string(ArchivePlaceholder)).size(), 0u);
    EXPECT_EQ(readAll("").size(), 0u);
}

}  // namespace
}  // namespace invoicedesk::testing
