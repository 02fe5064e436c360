/*
 * Reads the same books again and again in pieces of different sizes and requires each outcome to
 * equal that of a read at the default size. readAt sets the piece size, prints the report, looks
 * up single invoices and walks the invoice numbers, and gathers bytes, values and failures into
 * one comparable value. The tests must write their books first, since readAt works on whatever
 * archive lies in the folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "book_generator.h"
#include "damaged_archive_parts.h"
#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/marks.h"
#include "report/sales_report.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// What the readers of the archive make of it at one piece size: the report's
// bytes and failure, the records Find gives for a few numbers, the numbers
// the numbering sees.
struct Readings {
    std::string report;
    // Empty when the report ended without a FileFailure, otherwise its code, a space and its
    // cause.
    std::string failure;
    std::vector<std::string> found;
    // A number the reader gives as nullopt is held as -1.
    std::vector<std::int32_t> numbers;
    bool operator==(const Readings&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. It gives the length
// of the report, not its bytes, so readings that differ only in the report's content look alike in
// the message.
void PrintTo(const Readings& readings, std::ostream* out) {
    *out << "failure \"" << readings.failure << "\", " << readings.report.size() << " bytes printed, found";
    for (const std::string& found : readings.found) *out << " [" << found << "]";
    *out << ", " << readings.numbers.size() << " numbers";
}

class ReadInPiecesTest : public TempDirTest {
protected:
    Readings readAt(std::size_t pieceSize) {
        files_.setPieceSize(pieceSize);
        Readings readings;
        // printer_ outlives the call; without this the bytes of the size before would count as
        // this one's.
        printer_.clear();
        try {
            files_.printer.create("lpt1");
            printSalesReport(files_);
        } catch (const FileFailure& failure) {
            readings.failure = std::to_string(failure.code()) + " " + failure.cause();
        }
        // Taken after the catch, so what was printed before a failure counts too: failing a
        // section earlier at some size shows as a difference.
        readings.report = printer_.bytes();
        for (const double number : {7.0, 8.0, 9.0, 1001.0, 1017.0, -1.0}) {
            // Each lookup has its own try, so a number that fails does not keep the later ones
            // from being looked up.
            try {
                const std::optional<ArchiveRecord> record = findArchivedInvoice(files_.archive, number);
                readings.found.push_back(record ? record->header.buyerName + "|" +
                                                      std::to_string(record->items.size()) + "|" +
                                                      std::to_string(record->grandTotal)
                                                : "none");
            } catch (const FileFailure& failure) {
                readings.found.push_back("fails " + std::to_string(failure.code()));
            }
        }
        // Stands outside any try: a failure here leaves readAt and fails the test.
        ArchiveReader numbering(files_.archive, ArchiveReader::Missing::IsEmpty);
        numbering.visitEveryInvoiceNumber(
            [&](std::optional<std::int32_t> number) { readings.numbers.push_back(number.value_or(-1)); });
        return readings;
    }

    // Every piece size from 1 byte on reads as one piece of the default size.
    void expectEveryPieceSizeReadsAlike(const std::string& rule) {
        const Readings whole = readAt(TextFile::DefaultPieceSize);
        // Small sizes split even a line end: in pieces of 3, an archive beginning "11\r\n" gives
        // "11\r" first and leaves the "\n" to the next piece.
        for (const std::size_t pieceSize : {1u, 2u, 3u, 5u, 8u, 13u, 64u, 4096u})
            EXPECT_EQ(readAt(pieceSize), whole) << rule << ", pieces of " << pieceSize;
    }
};

TEST_F(ReadInPiecesTest, GeneratedBooksReadAlikeInPiecesOfAnySize) {
    bench::BookShape shape;
    shape.seed = 11;
    shape.accounts = 12;
    shape.records = 60;
    bench::writeBook(files_, shape);
    expectEveryPieceSizeReadsAlike("generated books");
}

// Damaged and odd archives: each line, field and number crosses a piece's
// end at some size; the failures come where they come with whole reads.
TEST_F(ReadInPiecesTest, DamagedArchivesReadAndFailAlikeInPieces) {
    const DamagedArchiveParts parts = writeSmallBooks(files_);
    // Binds the fields of DamagedArchiveParts in the order they are declared, so reordering them
    // there changes what these names mean here.
    const auto& [listed, second, fe, rm, em, item, last] = parts;
    const auto head = [&](const std::string& account, const std::string& number) {
        return parts.head(account, number);
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a bad number in header line 1", "11" + head(listed, "7") + last + head(listed, "7x") + last},
        {"a damaged item line of the second account",
         "11" + head(listed, "7") + last + head(second, "8") + item + rm + rm + CrLf + " 2 ABC" + fe + "A" +
             fe + "3.25 6.5O 0.39 4.00 " + em + "1" + head(listed, "9") + last},
        {"a byte 26 in a record", "11" + head(listed, "7") + item + "\x1a" + em + "1" + head(listed, "8")},
        {"a line inside a record that begins with RecordMark",
         "11" + head(listed, "7") + " 2 ABC" + fe + "Aba\r\n" + rm + second + fe + "3.25 6.50 0.39 4.00 " +
             em + "1" + head(second, "8") + last},
        {"a salesman holding a field end", "11" + head(listed, "7") + last + CrLf + rm + listed + fe + "8" +
                                               CrLf + "x" + fe + fe + fe + fe + fe + fe + fe + fe + "Jo" +
                                               fe + "e" + fe + "8" + CrLf + last},
        {"a description holding a field end, over a line end",
         "11" + head(listed, "7") + " 2 ABC" + fe + "Ab" + fe + "a\r\ncus" + fe + "3.25 6.50 0.39 4.00 " +
             em + "1" + head(second, "9") + last},
        {"a record cut off in header line 2",
         "11" + head(listed, "7") + last + CrLf + rm + listed + fe + "8" + CrLf + "Acme" + fe + "x"},
    };
    for (const auto& [rule, archive] : cases) {
        // Replaces the archive alone; the accounts from writeSmallBooks stay, so `listed` and
        // `second` are still found.
        writeFile(ArchiveFileName, archive);
        expectEveryPieceSizeReadsAlike(rule);
    }
}

}  // namespace
}  // namespace invoicedesk::testing
