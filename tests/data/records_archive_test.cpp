/*
 * Checks the invoice archive from both ends: the exact bytes a record is encoded to, and what a
 * scan, a full read or a lookup by number makes of such bytes. The encoding test writes its
 * expected bytes out by hand from the marks; later tests build their files with
 * encodeArchiveRecord and so rest on it. The file begins with a placeholder, and records follow in
 * the order they were appended, each bringing its own line end in front. Appending needs an
 * existing archive, while emptying creates a missing one; both leave it read-only and hidden. The
 * last test makes the file system's calls fail one by one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "records_fixture.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

using ArchiveTest = RecordsTest;

constexpr int ReadOnlyHidden = attribute::ReadOnly + attribute::Hidden;

// The texts here are repeated in headerLineTwo(), so a change to one must be made in the other, or
// the hand-written bytes no longer match the encoder's.
ArchiveHeader header(const std::string& account, std::int32_t number, const std::string& buyer = "Acme") {
    return ArchiveHeader{account,    number,     buyer,  "PO Box 7", "1 Main St", "Springfield",
                         "3/7/1994", "3/1/1994", "PO-9", "Net 30",   "Sam"};
}

// Header line 2 of header(...) with the number `number`.
std::string headerLineTwo(const std::string& number, const std::string& buyer = "Acme") {
    // The number stands on both header lines, here as the last field. It is passed as text, apart
    // from line one, so that a test can damage one of the two and leave the other whole.
    return buyer + Fe + "PO Box 7" + Fe + "1 Main St" + Fe + "Springfield" + Fe + "3/7/1994" + Fe +
           "3/1/1994" + Fe + "PO-9" + Fe + "Net 30" + Fe + "Sam" + Fe + number + CrLf;
}

// Fields in order: quantity, code with its leading blank, description, unit price, line total,
// line tax, shipping. For this one 2 * 3.25 = 6.5, and 6.5 + 0.39 + 4 gives the 10.89 used as its
// grand total.
const ArchiveItem Abacus{2, " ABC", "Abacus", 3.25, 6.5, 0.39, 4};
const ArchiveItem Bell{1, " BEL", "Bell", 10, 10, 0, 4};
const ArchiveItem Cord{12, " CO", "Cord", 0.5, 6, 0.36, 4};

// The grand total is taken as given and not summed from the items, so each caller has to state it.
ArchiveRecord record(const std::string& account, std::int32_t number, std::vector<ArchiveItem> items,
                     double grandTotal, const std::string& buyer = "Acme") {
    return ArchiveRecord{header(account, number, buyer), std::move(items), grandTotal};
}

TEST_F(ArchiveTest, RecordsAreEncodedByteForByte) {
    const std::string head = CrLf + Rm + "A1" + Fe + "42" + CrLf + headerLineTwo("42");
    // The blank between quantity and code belongs to the code: " 2" followed by " ABC". Amounts
    // have two decimals, 6.5 becoming "6.50", and a blank follows each, the last one included.
    const std::string abacus = " 2 ABC" + Fe + "Abacus" + Fe + "3.25 6.50 0.39 4.00 ";
    struct Case {
        const char* rule;
        ArchiveRecord record;
        std::string bytes;
    };
    // What follows an item depends on its place: two RecordMarks and a line end if another item
    // comes, EndMark and the grand total if it is the last. Without items neither is written, so
    // the total of such a record is not stored.
    const std::vector<Case> cases = {
        {"one item ends with EndMark and the grand total, no RecordMark pair",
         record("A1", 42, {Abacus}, 10.89), head + abacus + Em + "10.89"},
        {"three items: RecordMark pairs after the first two, the same shipping on each",
         record("A1", 42, {Abacus, Bell, Cord}, 26.75),
         head + abacus + Rm + Rm + CrLf + " 1 BEL" + Fe + "Bell" + Fe + "10.00 10.00 0.00 4.00 " + Rm + Rm +
             CrLf + " 12 CO" + Fe + "Cord" + Fe + "0.50 6.00 0.36 4.00 " + Em + "26.75"},
        {"no items: the two header lines only", record("A1", 42, {}, 0), head},
        {"numbers past 32767 are written whole", record("A1", 40000, {}, 0),
         CrLf + Rm + "A1" + Fe + "40000" + CrLf + headerLineTwo("40000")},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeArchiveRecord(c.record), c.bytes) << c.rule;
}

TEST_F(ArchiveTest, AnItemOfAStoredLineCarriesTheBlankBeforeItsCode) {
    // The stored line names its quantity fourth, after the unit price, while ArchiveItem starts
    // with it. Comparing the encoding with that of Abacus below catches two swapped fields as well
    // as a missing blank.
    const ArchiveItem item = archiveItemOf(InvoiceLineRecord{"ABC", "Abacus", 3.25, 2, 6.5, 0.39}, 4);
    EXPECT_EQ(item.productCode, " ABC");
    EXPECT_EQ(item.shipping, 4);
    EXPECT_EQ(encodeArchiveRecord(ArchiveRecord{header("A1", 1), {item}, 10.89}),
              encodeArchiveRecord(ArchiveRecord{header("A1", 1), {Abacus}, 10.89}));
}

// Byte 26s, at the end or inside a record, are written out of the archive
// (its old bytes kept in backup/) before the record goes after all of them.
TEST_F(ArchiveTest, AnAppendToAnArchiveHoldingByte26sWritesThemOutFirstAfterABackup) {
    const ArchiveRecord seven = record("A1", 7, {Abacus}, 10.89);
    const std::string six = encodeArchiveRecord(record("A1", 6, {Abacus, Bell}, 20.89));
    // The second old content is split here, so that a byte 26 lands between the two items of
    // record 6, with two more at its end.
    const std::size_t inItems = six.find(" 1 BEL");
    for (const std::string& old :
         {std::string(ArchivePlaceholder) + "\x1A", std::string(ArchivePlaceholder) + six.substr(0, inItems) +
                                                        "\x1A" + six.substr(inItems) + "\x1A\x1A"}) {
        // Each pass starts without backups, otherwise the count at the end would include those of
        // the pass before.
        std::filesystem::remove_all(dir_ / "backup");
        writeFile(ArchiveFileName, old);
        fileSystem_.setAttributes(std::string(ArchiveFileName), ReadOnlyHidden);
        appendArchiveRecord(files_, seven);
        std::string without = old;
        std::erase(without, '\x1A');
        EXPECT_EQ(readFile(ArchiveFileName), without + encodeArchiveRecord(seven));
        EXPECT_EQ(attributesOf(ArchiveFileName), ReadOnlyHidden);
        EXPECT_EQ(readFile("backup/aa22-19940307-120000.yyy"), old);
        // A scan stops at the first byte 26, so record 7 can be found only if none is left in
        // front of it.
        ASSERT_TRUE(findArchivedInvoice(files_.archive, 7));
        // No byte 26 is left: the next append makes no backup.
        appendArchiveRecord(files_, seven);
        // A default-constructed directory_iterator is the end, so the distance is the number of
        // entries in backup/: the one from the first append.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "backup"),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(ArchiveTest, AppendedRecordsReadBackWhole) {
    writeFile(ArchiveFileName, std::string(ArchivePlaceholder));
    fileSystem_.setAttributes(std::string(ArchiveFileName), ReadOnlyHidden);
    const ArchiveRecord three = record("A1", 7, {Abacus, Bell, Cord}, 26.75);
    appendArchiveRecord(files_, three);
    appendArchiveRecord(files_, record("B2", 8, {}, 0, "Bolt"));
    // Nothing is put between the records, because each begins with its own line end and
    // RecordMark.
    EXPECT_EQ(readFile(ArchiveFileName), std::string(ArchivePlaceholder) + encodeArchiveRecord(three) +
                                             encodeArchiveRecord(record("B2", 8, {}, 0, "Bolt")));
    EXPECT_EQ(attributesOf(ArchiveFileName), ReadOnlyHidden);

    const std::vector<ArchiveRecord> records = readArchiveRecords(files_.archive);
    ASSERT_EQ(records.size(), 2u);
    const ArchiveRecord& first = records[0];
    EXPECT_EQ(first.header.accountNumber, "A1");
    EXPECT_EQ(first.header.invoiceNumber, 7);
    EXPECT_EQ(first.header.buyerPoBox, "PO Box 7");
    EXPECT_EQ(first.header.salesman, "Sam");
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_EQ(first.items[0].productCode, " ABC") << "the code reads back with its leading blank";
    // Cord is the last item, the one closed by EndMark, so its fields show that reading stops at
    // the right mark and does not run into the grand total.
    EXPECT_EQ(first.items[2].quantity, 12);
    EXPECT_EQ(first.items[2].unitPrice, 0.5);
    EXPECT_EQ(first.items[2].lineTax, 0.36);
    EXPECT_EQ(first.items[2].shipping, 4);
    EXPECT_EQ(first.grandTotal, 26.75);
    EXPECT_EQ(records[1].header.buyerName, "Bolt");
    EXPECT_TRUE(records[1].items.empty());
}

// Only writeEmptyArchive creates the file; an append to a missing one must not start an archive
// without its placeholder.
TEST_F(ArchiveTest, AppendToAMissingArchiveFailsWithTwoAndCreatesNothing) {
    EXPECT_EQ(failureCode([&] { appendArchiveRecord(files_, record("A1", 1, {Abacus}, 10.89)); }),
              failure_code::FileNotFound);
    EXPECT_FALSE(fileExists(ArchiveFileName));
}

struct Found {
    std::string account;
    std::int32_t number;
    std::size_t items;
    bool operator==(const Found&) const = default;
};

// Lets a failed comparison print its records as account/number/items, such as A1/3/3, in place of
// raw bytes. It stands in the namespace of Found so that the test library finds it by argument
// lookup.
std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << found.account << "/" << found.number << "/" << found.items;
}

TEST_F(ArchiveTest, TheScanFindsEveryRecordTheProgramWrites) {
    const std::string one = encodeArchiveRecord(record("A1", 1, {Abacus}, 10.89));
    const std::string bare = encodeArchiveRecord(record("B2", 2, {}, 0));
    const std::string three = encodeArchiveRecord(record("A1", 3, {Abacus, Bell, Cord}, 26.75));
    struct Case {
        const char* rule;
        std::string content;
        std::vector<Found> found;
    };
    // A record starts where a line begins with RecordMark. In the "noise" case the mark is inside
    // a line and starts nothing, while the record behind it brings its own line end. After a
    // record without items, whose header already ends its line, the next one's line end makes an
    // empty line that the scan has to get past.
    const std::vector<Case> cases = {
        {"an empty archive holds no record", "", {}},
        {"the placeholder alone holds no record", "11", {}},
        {"an archive that began as 0 bytes: its first record is found", one, {{"A1", 1, 1}}},
        {"records after the placeholder", "11" + one + three, {{"A1", 1, 1}, {"A1", 3, 3}}},
        {"the record after one without items is found", "11" + bare + one, {{"B2", 2, 0}, {"A1", 1, 1}}},
        {"a last record without items is found", "11" + one + bare, {{"A1", 1, 1}, {"B2", 2, 0}}},
        {"two records without items in a row", "11" + bare + bare, {{"B2", 2, 0}, {"B2", 2, 0}}},
        {"a line that begins no record is passed over whole",
         "11" + CrLf + "noise " + Rm + one,
         {{"A1", 1, 1}}},
        {"a byte 26 ends the archive", "11" + one + "\x1A" + three, {{"A1", 1, 1}}},
        {"numbers past 32767 read back whole",
         "11" + encodeArchiveRecord(record("C3", 40000, {}, 0)),
         {{"C3", 40000, 0}}},
    };
    for (const Case& c : cases) {
        writeFile(ArchiveFileName, c.content);
        std::vector<Found> found;
        // Returning true lets the scan go on to the next record.
        scanArchive(files_.archive, [&](ArchiveRecord&& r) {
            found.push_back({r.header.accountNumber, r.header.invoiceNumber, r.items.size()});
            return true;
        });
        EXPECT_EQ(found, c.found) << c.rule;
    }
}

// The fields of an archive without a byte 26 are taken straight from the
// loaded bytes; a byte 26 at the very end changes nothing by the byte rules
// but makes the field reader read them, so the two readings must agree.
TEST_F(ArchiveTest, FieldsReadTheSameWithAndWithoutTheFieldReader) {
    const std::string one = encodeArchiveRecord(record("A1", 1, {Abacus}, 10.89));
    // The cuts are counted from the end of the record, which is "0.39 4.00 ", EndMark and "10.89".
    // Taking off 12 bytes removes the total, the mark and " 4.00 ", so the item has no shipping;
    // taking off 6 removes just the mark and the total, and the item line then runs to a line end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"whole records", "11" + one + one},
        {"a field running over a line end",
         "11" + CrLf + Rm + "A\r\nB" + Fe + "5" + CrLf + headerLineTwo("5")},
        {"a field longer than 255",
         "11" + CrLf + Rm + std::string(300, 'x') + Fe + "5" + CrLf + headerLineTwo("5")},
        {"a record cut off in its header",
         "11" + one + CrLf + Rm + "A1" + Fe + "2" + CrLf + "Acme" + Fe + "PO"},
        {"a record cut off in an item", "11" + one.substr(0, one.size() - 12)},
        {"an item line that ends without a mark", "11" + one.substr(0, one.size() - 6) + CrLf + one},
    };
    for (const auto& [rule, content] : cases) {
        std::vector<std::string> readings[2];
        for (int withEnd = 0; withEnd < 2; ++withEnd) {
            writeFile(ArchiveFileName, content + (withEnd ? "\x1A" : ""));
            scanArchive(files_.archive, [&](ArchiveRecord&& r) {
                // The two readings are compared as text, so a difference shows up only in the
                // fields joined here; quantity, prices, tax and shipping of the items are not
                // among them.
                std::string text = r.header.accountNumber + "|" + std::to_string(r.header.invoiceNumber) +
                                   "|" + r.header.buyerName + "|" + r.header.salesman + "|" +
                                   std::to_string(r.grandTotal);
                for (const ArchiveItem& item : r.items)
                    text += "|" + item.productCode + "|" + item.description;
                readings[withEnd].push_back(text);
                return true;
            });
        }
        // Without this, two readings that both found nothing would count as agreeing. It also
        // requires the cut-off records to be delivered to the callback.
        EXPECT_FALSE(readings[0].empty()) << rule;
        EXPECT_EQ(readings[0], readings[1]) << rule;
    }
}

TEST_F(ArchiveTest, FindTakesTheFirstRecordWithTheNumber) {
    writeFile(ArchiveFileName, "11" + encodeArchiveRecord(record("A1", 5, {Abacus}, 10.89, "First")) +
                                   encodeArchiveRecord(record("A1", 7, {Abacus}, 10.89, "Seven")) +
                                   encodeArchiveRecord(record("B2", 7, {Bell}, 14, "Copy")) +
                                   encodeArchiveRecord(record("B2", 9, {}, 0, "Bare")));
    // Two records have the number 7; the buyer name tells the first from the later "Copy".
    const auto seven = findArchivedInvoice(files_.archive, 7.0);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->header.buyerName, "Seven");
    ASSERT_EQ(seven->items.size(), 1u);
    EXPECT_EQ(seven->grandTotal, 10.89);

    const auto bare = findArchivedInvoice(files_.archive, 9);
    ASSERT_TRUE(bare) << "a matching last record without items";
    EXPECT_TRUE(bare->items.empty());

    EXPECT_FALSE(findArchivedInvoice(files_.archive, 0)) << "0, the value of a text that is no number";
    // The number is looked up as a double: if 7.5 were cut to an integer, record 7 would be found.
    EXPECT_FALSE(findArchivedInvoice(files_.archive, 7.5));
}

TEST_F(ArchiveTest, ADamagedNumberFailsWith106) {
    // Only the number on line one is damaged; line two still has a good 42. The read must fail and
    // neither take the 4 before the "x" nor fall back on line two.
    writeFile(ArchiveFileName, "11" + CrLf + Rm + "A1" + Fe + "4x2" + CrLf + headerLineTwo("42"));
    EXPECT_EQ(failureCode([&] { readArchiveRecords(files_.archive); }), failure_code::InvalidNumericFormat);
}

TEST_F(ArchiveTest, EmptyingLeavesThePlaceholderReadOnlyAndHidden) {
    writeEmptyArchive(files_);  // a missing archive is created
    EXPECT_EQ(readFile(ArchiveFileName), "11");
    EXPECT_EQ(attributesOf(ArchiveFileName), ReadOnlyHidden);

    // The second emptying starts from a read-only, hidden file that holds a record, so it also
    // shows that those attributes do not stop the replacement.
    appendArchiveRecord(files_, record("A1", 1, {Abacus}, 10.89));
    writeEmptyArchive(files_);
    EXPECT_EQ(readFile(ArchiveFileName), "11");
    EXPECT_EQ(attributesOf(ArchiveFileName), ReadOnlyHidden);
}

TEST_F(ArchiveTest, TheArchiveHoldsOnlyWholeRecordsWhateverCallFails) {
    const std::string old = "11" + encodeArchiveRecord(record("A1", 1, {Abacus}, 10.89));
    const FileSet before = {{std::string(ArchiveFileName), {old, ReadOnlyHidden}}};
    // The operation must work on the DataFiles it is handed, since the helper builds that one over
    // the failing file system.
    expectOldOrNewAfterEachFailure(before, [](DataFiles& files) {
        appendArchiveRecord(files, record("B2", 2, {Abacus, Bell}, 24.39));
    });
    expectOldOrNewAfterEachFailure(before, [](DataFiles& files) { writeEmptyArchive(files); });
    // Empty braces mean a missing file, so after a failure the archive may be absent or hold the
    // whole placeholder, but not exist with other bytes.
    expectOldOrNewAfterEachFailure({{std::string(ArchiveFileName), {}}},
                                   [](DataFiles& files) { writeEmptyArchive(files); });
}

}  // namespace
}  // namespace invoicedesk::testing
