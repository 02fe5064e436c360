// The fast paths of the readers give exactly what the plain algorithms they
// replace give: the same doubles bit for bit, the same records, the same
// failure at the same record, the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book_generator.h"
#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_walk.h"
#include "data/fields.h"
#include "data/file_failure.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "data/product_files.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

// The number reader without its shortcut: from_chars on the text without its sign.
double plainParse(std::string_view text) {
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

TEST(FastNumberTest, SimpleDecimalsReadAsTheGeneralParserReadsThem) {
    std::uint64_t state = 7;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const std::uint64_t sign = next(3);
        if (sign == 1) text += '-';
        if (sign == 2) text += '+';
        const std::uint64_t integerDigits = next(9) + 1;
        const std::uint64_t fractionDigits = next(8);  // 0: no point
        for (std::uint64_t i = 0; i < integerDigits; ++i) text += static_cast<char>('0' + next(10));
        if (fractionDigits > 0) {
            text += '.';
            for (std::uint64_t i = 0; i < fractionDigits; ++i) text += static_cast<char>('0' + next(10));
        }
        const std::optional<double> fast = parseNumber(text);
        ASSERT_TRUE(fast) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(plainParse(text))) << text;
    }
}

TEST(FastNumberTest, FormsBeyondTheShortcutStillReadAsBefore) {
    struct Case {
        const char* rule;
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"sixteen digits go to the general parser", "1234567890.123456", 1234567890.123456},
        {"a point without fraction digits", "5.", 5},
        {"a point without integer digits", ".25", 0.25},
        {"an exponent", "1.5e2", 150},
        {"a minus zero keeps its sign", "-0.00", -0.0},
        {"two signs are no number", "+-5", std::nullopt},
        {"a point alone is no number", ".", std::nullopt},
        {"a trailing letter is no number", "12.5x", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = parseNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.rule;
        if (value) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*c.value)) << c.rule;
        }
    }
}

// Every field and every double (as bits) of a record, to compare records whole.
std::string describe(const ArchiveRecord& record) {
    const ArchiveHeader& h = record.header;
    std::string text = h.accountNumber + '|' + std::to_string(h.invoiceNumber) + '|' + h.buyerName + '|' +
                       h.buyerPoBox + '|' + h.buyerAddress + '|' + h.buyerCity + '|' + h.invoiceDate + '|' +
                       h.dateOrdered + '|' + h.poNumber + '|' + h.terms + '|' + h.salesman;
    const auto bits = [](double value) { return std::to_string(std::bit_cast<std::uint64_t>(value)); };
    for (const ArchiveItem& item : record.items) {
        text += "|item " + bits(item.quantity) + ' ' + item.productCode + ' ' + item.description + ' ' +
                bits(item.unitPrice) + ' ' + bits(item.lineAmount) + ' ' + bits(item.lineTax) + ' ' +
                bits(item.shipping);
    }
    return text + "|total " + bits(record.grandTotal);
}

// What a failure tells: its code, file and cause ("" for none).
std::string failureOf(const FileFailure& failure) {
    return std::to_string(failure.code()) + ' ' + failure.fileName() + ": " + failure.cause();
}

// The records of the archive and the failure that ended the reading ("": none).
struct ScanResult {
    std::vector<std::string> records;
    std::vector<std::int32_t> numbers;  // of header line 1, one per record
    std::string failure;
};

// The archive read by the byte rules alone: the field reader, the number
// reader and the line skip of the file object, a fresh record each time.
ScanResult plainScan(TextFile& archive) {
    ScanResult result;
    try {
        archive.openRead(ArchiveFileName);
        const auto itemLineFollows = [&] {
            if (archive.atEnd()) return false;
            const auto first = static_cast<unsigned char>(archive.unread().front());
            return first != CarriageReturn && first != RecordMark;
        };
        while (!archive.atEnd()) {
            if (static_cast<unsigned char>(archive.unread().front()) != RecordMark) {
                archive.skipLine();
                continue;
            }
            ArchiveRecord record;
            ArchiveHeader& h = record.header;
            archive.readChar();
            h.accountNumber = readField(archive);
            h.invoiceNumber = archive.readInteger();
            archive.skipLine();
            for (std::string* field : {&h.buyerName, &h.buyerPoBox, &h.buyerAddress, &h.buyerCity,
                                       &h.invoiceDate, &h.dateOrdered, &h.poNumber, &h.terms, &h.salesman}) {
                *field = readField(archive);
            }
            archive.readInteger();
            archive.skipLine();
            while (itemLineFollows()) {
                ArchiveItem item;
                item.quantity = archive.readNumber();
                item.productCode = readField(archive);
                item.description = readField(archive);
                item.unitPrice = archive.readNumber();
                item.lineAmount = archive.readNumber();
                item.lineTax = archive.readNumber();
                item.shipping = archive.readNumber();
                archive.readChar();
                const unsigned char mark = archive.readChar();
                record.items.push_back(item);
                if (mark == EndMark) {
                    record.grandTotal = archive.readNumber();
                    archive.skipLine();
                    break;
                }
                archive.readChar();
                archive.skipLine();
            }
            result.records.push_back(describe(record));
            result.numbers.push_back(h.invoiceNumber);
        }
    } catch (const FileFailure& failure) {
        result.failure = failureOf(failure);
    }
    archive.close();
    return result;
}

ScanResult fastScan(TextFile& archive) {
    ScanResult result;
    try {
        scanArchive(archive, [&](ArchiveRecord&& record) {
            result.records.push_back(describe(record));
            return true;
        });
    } catch (const FileFailure& failure) {
        result.failure = failureOf(failure);
    }
    archive.close();
    return result;
}

// Everything a walk tells a visitor that wants every item, and its failure.
class WalkTranscript final : public ArchiveRecordVisitor {
public:
    bool wantsItems(const ArchiveRecordStart& start) override {
        text += "record " + std::to_string(start.offset) + " " + std::string(start.accountNumber) + " " +
                std::to_string(start.invoiceNumber) + "\n";
        return true;
    }
    void item(const ArchiveItemText& item) override {
        for (const std::string_view piece : {item.quantity, item.productCode, item.description, item.unitPrice,
                                             item.lineAmount, item.lineTax, item.shipping}) {
            text += "[" + std::string(piece) + "]";
        }
        text += item.commonForm ? " common\n" : "\n";
    }
    bool recordDone(const ArchiveRecordStart&) override { return true; }
    std::string text;
};

std::string walkTranscript(TextFile& archive, WalkInstructions instructions) {
    archive.openRead(ArchiveFileName);
    WalkTranscript transcript;
    if (!isWalkableArchive(archive)) {
        transcript.text = "not walkable";
    } else {
        try {
            walkArchiveRecords(archive, transcript, instructions);
        } catch (const FileFailure& failure) {
            transcript.text += "failure " + failureOf(failure);
        }
    }
    archive.close();
    return transcript.text;
}

// The find as the scan gives it: the first whole record with the number, or
// the failure that ends the scan before one, or nothing.
struct FindResult {
    std::string record;  // empty: not found
    std::string failure;
    bool operator==(const FindResult&) const = default;
};

FindResult plainFind(const ScanResult& scan, double wantedNumber) {
    for (std::size_t i = 0; i < scan.numbers.size(); ++i) {
        if (static_cast<double>(scan.numbers[i]) == wantedNumber) return {scan.records[i], ""};
    }
    return {"", scan.failure};
}

FindResult fastFind(TextFile& archive, double wantedNumber) {
    FindResult result;
    try {
        const std::optional<ArchiveRecord> found = findArchivedInvoice(archive, wantedNumber);
        if (found) result.record = describe(*found);
    } catch (const FileFailure& failure) {
        result.failure = failureOf(failure);
    }
    archive.close();
    return result;
}

class FastArchiveScanTest : public RecordsTest {
protected:
    void expectSameScan(const std::string& rule) {
        const ScanResult plain = plainScan(files_.archive);
        const ScanResult fast = fastScan(files_.archive);
        EXPECT_EQ(fast.failure, plain.failure) << rule;
        ASSERT_EQ(fast.records.size(), plain.records.size()) << rule;
        for (std::size_t i = 0; i < plain.records.size(); ++i) EXPECT_EQ(fast.records[i], plain.records[i]) << rule;
        expectSameFinds(plain, rule);
        expectSameWalks(rule);
    }

    // The walk reads the same with every instruction set the processor has
    // (the find and the report use the widest).
    void expectSameWalks(const std::string& rule) {
        const std::string portable = walkTranscript(files_.archive, WalkInstructions::Portable);
        for (const WalkInstructions instructions : availableWalkInstructions()) {
            EXPECT_EQ(walkTranscript(files_.archive, instructions), portable)
                << rule << ", instructions " << static_cast<int>(instructions);
        }
    }

    // Every number the archive holds, one it does not and 0 (a text that is
    // no number): the same record, the same failure, or nothing.
    void expectSameFinds(const ScanResult& plain, const std::string& rule) {
        std::vector<double> wanted = {0, 99999, 7.5};
        for (const std::int32_t number : plain.numbers) wanted.push_back(number);
        for (const double number : wanted) {
            const FindResult fast = fastFind(files_.archive, number);
            EXPECT_EQ(fast.failure, plainFind(plain, number).failure) << rule << ", find " << number;
            EXPECT_EQ(fast.record, plainFind(plain, number).record) << rule << ", find " << number;
        }
    }
};

TEST_F(FastArchiveScanTest, GeneratedBooksOfEveryShapeReadAsByTheByteRules) {
    struct Shape {
        const char* rule;
        bool oddities;
        int maxItems;
        int accounts;
    };
    // Oddities: accounts listed twice, accounts without invoices, records of
    // deleted accounts, records without items, copies printed twice.
    const std::vector<Shape> shapes = {
        {"every oddity, up to 24 lines", true, 24, 30},
        {"every oddity, one line each", true, 1, 5},
        {"plain books, up to 24 lines", false, 24, 12},
        {"one account", true, 6, 1},
    };
    for (const Shape& s : shapes) {
        bench::BookShape shape;
        shape.seed = 11;
        shape.oddities = s.oddities;
        shape.maxItemsPerRecord = s.maxItems;
        shape.accounts = s.accounts;
        shape.records = 300;
        bench::writeBook(files_, shape);
        expectSameScan(s.rule);
        // The find reuses the scan: the last record is found whole.
        const ScanResult all = plainScan(files_.archive);
        ASSERT_FALSE(all.records.empty());
        const std::optional<ArchiveRecord> last = findArchivedInvoice(files_.archive, 300);
        files_.archive.close();
        if (last) {
            EXPECT_NE(std::find(all.records.begin(), all.records.end(), describe(*last)), all.records.end());
        }
    }
}

TEST_F(FastArchiveScanTest, DamagedArchivesReadAndFailAsByTheByteRules) {
    const std::string head = CrLf + Rm + "A1" + Fe + "7" + CrLf + "Acme" + Fe + Fe + "1 Main" + Fe + "Town" + Fe +
                             "3/7/1994" + Fe + "3/1/1994" + Fe + "PO" + Fe + "Net 30" + Fe + "Sam" + Fe + "7" + CrLf;
    const std::string item = " 2 ABC" + Fe + "Abacus" + Fe + "3.25 6.50 0.39 4.00 ";
    const std::string longItems = item + Rm + Rm + CrLf + " 12 CO" + Fe + "Cord" + Fe + "0.50 6.00 0.36 4.00 " + Em +
                                  "26.75";
    struct Case {
        const char* rule;
        std::string archive;
    };
    const std::vector<Case> cases = {
        {"a record without items between two records", "11" + head + head + longItems},
        {"a record without items at the end", "11" + head + item + Em + "10.89" + head},
        {"a number that is not one fails where the plain reader fails",
         "11" + head + item + Em + "10.89" + head + " 2 ABC" + Fe + "Abacus" + Fe + "3.2x5 6.50 0.39 4.00 " + Em + "1"},
        {"a byte 26 ends the archive inside a record", "11" + head + item + "\x1a" + Em + "10.89" + head + longItems},
        {"a field running over a line end", "11" + CrLf + Rm + "A1\r\nB" + Fe + "7" + CrLf + "x" + Fe + "7" + CrLf},
        {"lines that begin no record are passed over", "11\r\njunk\r\n\r\n" + head + longItems + "\r\ntail"},
        {"a grand total of many digits", "11" + head + item + Em + "12345678901234567.25"},
        {"an empty archive", ""},
        {"the placeholder alone", "11"},
        {"a first record in an archive that began as 0 bytes", head + longItems},
        {"a bad number in header line 1", "11" + head + item + Em + "10.89" + CrLf + Rm + "A1" + Fe + "8x" + CrLf},
        {"a number out of the 32-bit range in header line 1",
         "11" + head + item + Em + "10.89" + CrLf + Rm + "A1" + Fe + "2147483648" + CrLf},
        {"a bad repeated number in header line 2",
         "11" + head + item + Em + "10.89" + CrLf + Rm + "B2" + Fe + "8" + CrLf + "x" + Fe + Fe + Fe + Fe + Fe + Fe +
             Fe + Fe + Fe + "8.0" + CrLf + item + Em + "1"},
        {"a bad quantity after the record found", "11" + head + item + Em + "10.89" + head + " two ABC" + Fe},
        {"a bad grand total", "11" + head + item + Em + "10.8.9" + head + item + Em + "1"},
        {"an overflowing amount", "11" + head + " 2 ABC" + Fe + "Abacus" + Fe + "1e999 6.50 0.39 4.00 " + Em + "1"},
        {"numbers of every form the general reader takes",
         "11" + head + " +2. ABC" + Fe + "Abacus" + Fe + ".25 6.5e1 -0 1234567890123456789 " + Em + "2E-3"},
        {"a number text longer than the reader keeps",
         "11" + head + " 2 ABC" + Fe + "A" + Fe + std::string(70, '1') + "x 6.50 0.39 4.00 " + Em + "1"},
        {"a byte 26 inside a field", "11" + head + " 2 A\x1a" + Fe + "B" + Fe + "1 2 3 4 " + Em + "5" + head},
        {"a byte 26 after a record found", "11" + head + item + Em + "10.89" + head + "\x1a" + " x" + Fe},
        {"a description running over a line end into a header line",
         "11" + head + " 2 ABC" + Fe + "Aba\r\n" + Rm + "Z9" + Fe + "8\r\n" + Fe + "3.25 6.50 0.39 4.00 " + Em + "1"},
        {"a header line 2 that begins with RecordMark", "11" + CrLf + Rm + "A1" + Fe + "5" + CrLf + Rm + "B" + Fe +
                                                          "9" + CrLf + item + Em + "2"},
        {"an item line cut short at the end of the file", "11" + head + " 2 ABC" + Fe + "Aba"},
        {"junk lines and lone line feeds between records",
         "11\r\njunk 1 2\r\n\n\r\n" + head + longItems + "\r\n\n" + head + item + Rm + Rm + "\n" + item + Em + "3"},
        {"two records with the same number", "11" + head + item + Em + "1" + head + longItems},
    };
    for (const Case& c : cases) {
        place({{std::string(ArchiveFileName), {c.archive, 0}}});
        expectSameScan(c.rule);
    }
}

// The walk reads item lines from the classes of blocks of bytes: lines of
// every length around a block, each number form at every place, and a bad
// number at every place, read and fail as by the byte rules.
TEST_F(FastArchiveScanTest, ItemLinesOfEveryLengthReadAndFailAsByTheByteRules) {
    // Forms read from a block (sign, digits, point) and forms that are not.
    const std::vector<std::string> blockForms = {"3.25", "-0.00", "+3.00", "12345678901234567.5", "7", "-12"};
    const std::vector<std::string> otherForms = {"1e2", ".5", "5.", "-1E-3"};
    const auto head = [](const std::string& number) {
        return CrLf + Rm + "A1" + Fe + number + CrLf + "Acme" + Fe + Fe + Fe + Fe + Fe + Fe + Fe + Fe + Fe + number +
               CrLf;
    };
    for (const std::string& bad : {std::string(), std::string("3.2.5"), std::string("x"), std::string("-"),
                                   std::string("1.5."), std::string("1-2"), std::string("--1")}) {
        std::string archive = "11";
        for (std::size_t length = 0; length <= 80; ++length) {
            archive += head(std::to_string(length + 1));
            std::vector<std::string> numbers;
            for (std::size_t k = 0; k < 5; ++k) numbers.push_back(blockForms[(length + k) % blockForms.size()]);
            // Every third line holds a form the block does not read.
            if (length % 3 == 2) numbers[length % 5] = otherForms[length % otherForms.size()];
            // A bad number in a line that fits a block, and in one that does not.
            if (!bad.empty() && length == 10) numbers[length % 5] = bad;
            if (!bad.empty() && length == 70) numbers[length % 5] = bad + "x";
            archive += " " + numbers[0] + " C" + Fe + std::string(length, 'd') + Fe + numbers[1] + " " + numbers[2] +
                       " " + numbers[3] + " " + numbers[4] + " " + Em + "1";
        }
        place({{std::string(ArchiveFileName), {archive, 0}}});
        expectSameScan("lines of every length, bad number '" + bad + "'");
    }
}

TEST_F(RecordsTest, AFileLargerThanOneReadLoadsWhole) {
    std::string big;
    for (int line = 0; big.size() < 300000; ++line) big += "line " + std::to_string(line) + "\r\n";
    writeFile("big.yyy", big);
    files_.master.openRead("big.yyy");
    EXPECT_EQ(files_.master.unread(), big);
    files_.master.close();
}

// A file of a megabyte or more is mapped where the seam can map: its bytes
// read as those of a file read into memory (the double forwards no mapping).
TEST_F(RecordsTest, AMappedFileReadsAsOneReadIntoMemory) {
    std::string big;
    for (int line = 0; big.size() < 1500000; ++line) big += "line " + std::to_string(line) + "\r\n";
    big += "after the end \x1a hidden\r\nmore";
    writeFile("big.yyy", big);
    FaultyFileSystem reading(fileSystem_);
    TextFile mapped(fileSystem_, printer_);
    TextFile read(reading, printer_);
    mapped.openRead("big.yyy");
    read.openRead("big.yyy");
    EXPECT_EQ(mapped.unread(), big);
    EXPECT_EQ(read.unread(), big);
    EXPECT_TRUE(mapped.endOfFileByteAhead());
    // Forward past the first megabyte, its memory given back; what follows reads the same.
    mapped.advanceAndForget(1100000);
    read.advanceAndForget(1100000);
    while (!read.atEnd()) {
        ASSERT_FALSE(mapped.atEnd());
        ASSERT_EQ(mapped.readText(), read.readText());
        mapped.skipLine();
        read.skipLine();
    }
    EXPECT_TRUE(mapped.atEnd());
    EXPECT_EQ(mapped.readChar(), read.readChar());
    EXPECT_EQ(mapped.unread(), read.unread());
    mapped.close();
    read.close();
}

// A book whose archive is mapped walks, finds and reports as one read.
TEST_F(FastArchiveScanTest, AMappedArchiveWalksAsOneReadIntoMemory) {
    bench::BookShape shape;
    shape.seed = 5;
    shape.accounts = 40;
    shape.archiveBytes = 1500000;
    bench::writeBook(files_, shape);
    FaultyFileSystem reading(fileSystem_);
    DataFiles readFiles(reading, printer_, clock_);
    const std::string mapped = walkTranscript(files_.archive, availableWalkInstructions().back());
    EXPECT_EQ(walkTranscript(readFiles.archive, availableWalkInstructions().back()), mapped);
    const ScanResult plain = plainScan(readFiles.archive);
    ASSERT_GT(plain.numbers.size(), 1000U);
    EXPECT_EQ(fastFind(files_.archive, plain.numbers.back()).record, plain.records.back());
}

TEST_F(RecordsTest, FilesBuiltInOneWriteHoldTheBytesOfAddsOneByOne) {
    const std::vector<AccountRecord> accounts = {
        {"A1", "Acme", "PO Box 7", "1 Main", "Town"}, {"B2", "Bell", "", "2 Side", "City"}, {"A1", "Again", "", "", ""}};
    writeFile(std::string(AccountsFileName), "");
    std::string joined;
    for (const AccountRecord& account : accounts) {
        appendAccount(files_, account);
        if (!joined.empty()) joined += CrLf;
        joined += encodeAccountRecord(account);
    }
    EXPECT_EQ(readFile(AccountsFileName), joined);

    const std::vector<ProductRecord> products = {{"P1", "Widget", "3.25", "YES"}, {"P2", "Bolt", "0.10", "NO"}};
    writeFile(std::string(ProductsFileName), "");
    std::string lines = std::string(ProductsPlaceholder) + CrLf;
    for (const ProductRecord& product : products) {
        addProductRecord(files_, product, [&] { return product.taxable == "YES"; });
        lines += encodeProductRecord(product) + CrLf;
    }
    EXPECT_EQ(readFile(ProductsFileName), lines);
}

}  // namespace
}  // namespace invoicedesk::testing
