// The reader's questions for a reader that reads every record whole and goes
// on after a damaged one: where a record starts, its bytes, whether it ended
// as written, and going on at the next record after a failed reading.
#include "data/archive_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/marks.h"
#include "records_fixture.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

ArchiveRecord twoItems(std::int32_t number) {
    return ArchiveRecord{
        {"100", number, "Buyer", "PO 1", "1 Road", "Town", "3/7/1994", "3/1/1994", "PO-1", "Net 30", "Sue"},
        {{2, " ABC", "Widget", 5, 10, 0.83, 4}, {1, " MISC", "Crate", 3.5, 3.5, 0, 4}},
        18.33};
}

ArchiveRecord noItems(std::int32_t number) {
    ArchiveRecord record = twoItems(number);
    record.items.clear();
    record.grandTotal = 0;
    return record;
}

std::string archiveOf(const std::vector<ArchiveRecord>& records) {
    std::string bytes(ArchivePlaceholder);
    for (const ArchiveRecord& record : records) bytes += encodeArchiveRecord(record);
    return bytes;
}

// What the export's loop sees of each record: its number, where it starts,
// whether it read whole, or the failure; a failed reading is passed over.
struct Seen {
    std::int32_t number = 0;
    std::size_t start = 0;
    bool complete = false;
    bool ranOn = false;
    int failure = 0;
};

class ArchiveReaderTest : public RecordsTest {
protected:
    std::vector<Seen> readAll(const std::string& archive) {
        writeFile("aa22.yyy", archive);
        ArchiveReader reader(files_.archive);
        std::vector<Seen> seen;
        ArchiveHeaderLine line;
        for (;;) {
            Seen record;
            try {
                if (!reader.nextRecord(line)) break;
                record.number = line.invoiceNumber;
                ArchiveRecord whole;
                reader.readRestOfRecord(whole);
                record.complete = reader.recordComplete();
                record.ranOn = reader.passesOverARecordStart(reader.recordStart(), reader.position());
                bytes_.emplace_back(reader.recordBytes());
            } catch (const FileFailure& failure) {
                record.failure = failure.code();
                reader.passOverRecord();
                bytes_.emplace_back();
            }
            record.start = reader.recordStart();
            if (record.ranOn) reader.passOverRecord();
            seen.push_back(record);
        }
        return seen;
    }

    std::vector<std::string> bytes_;
};

TEST_F(ArchiveReaderTest, ARecordsBytesRunFromItsRecordMarkToItsLastByte) {
    const std::string first = encodeArchiveRecord(twoItems(7));
    const std::string archive = archiveOf({twoItems(7), twoItems(7), noItems(9), noItems(9)});
    const std::vector<Seen> seen = readAll(archive);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].start, ArchivePlaceholder.size() + CrLf.size());
    EXPECT_EQ(static_cast<unsigned char>(archive[seen[1].start]), RecordMark);
    // Copies of one print read the same bytes, the last record's as the others'.
    EXPECT_EQ(bytes_[0], first.substr(CrLf.size()));
    EXPECT_EQ(bytes_[1], bytes_[0]);
    EXPECT_EQ(bytes_[2], encodeArchiveRecord(noItems(9))
                             .substr(CrLf.size(), encodeArchiveRecord(noItems(9)).size() - 2 * CrLf.size()));
    EXPECT_EQ(bytes_[3], bytes_[2]);
    EXPECT_FALSE(bytes_[2].ends_with(CrLf));
}

TEST_F(ArchiveReaderTest, ARecordIsCompleteOnlyWhereItEndsAsWritten) {
    const std::string items = archiveOf({twoItems(7)});
    const std::string bare = archiveOf({noItems(9)});
    struct Case {
        const char* rule;
        std::string archive;
        bool complete;
    };
    const Case cases[] = {
        {"the last item with EndMark and the grand total", items, true},
        {"an item-less record, header line 2 with its line end", bare, true},
        {"an item-less record followed by another", archiveOf({noItems(9), twoItems(7)}), true},
        {"cut in the grand total's place", items.substr(0, items.find(Em)), false},
        {"cut after an item's RecordMarks", items.substr(0, items.find(" 1 MISC")), false},
        {"cut in header line 2", bare.substr(0, bare.find("Net 30")), false},
        {"cut after header line 1", bare.substr(0, bare.find("Buyer")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::vector<Seen> seen = readAll(c.archive);
        ASSERT_GE(seen.size(), 1u);
        EXPECT_EQ(seen[0].failure, 0);
        EXPECT_EQ(seen[0].complete, c.complete);
        EXPECT_FALSE(seen[0].ranOn);
    }
}

// A failed or runaway reading is passed over as if read line by line: the
// next record read is the first header line 1 after the damaged one's, also
// where the reading went past it.
TEST_F(ArchiveReaderTest, AfterADamagedRecordTheReaderGoesOnAtTheNextRecord) {
    const std::string seven = encodeArchiveRecord(twoItems(7));
    const auto replaced = [&seven](std::string_view from, std::string_view to) {
        std::string text = seven;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* rule;
        std::string damaged;  // in place of invoice 7's record
        int failure;
        bool ranOn;
    };
    const Case cases[] = {
        {"header line 1's number no number", replaced("7\r\n", "7x\r\n"), 106, false},
        {"a tax no number", replaced("0.83", "0.8.3"), 106, false},
        {"a grand total no number", replaced("18.33", "18,33"), 106, false},
        {"a description without its field end, read into the next record", replaced("Crate" + Fe, "Crate"),
         106, false},
        {"the last item with RecordMarks for its end mark: read, not complete",
         replaced(Em + "18.33", Rm + Rm + "\r\n"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::vector<Seen> seen =
            readAll(std::string(ArchivePlaceholder) + c.damaged + encodeArchiveRecord(twoItems(8)) +
                    encodeArchiveRecord(noItems(9)));
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].failure, c.failure);
        EXPECT_EQ(seen[0].ranOn, c.ranOn);
        EXPECT_FALSE(seen[0].complete);
        EXPECT_EQ(seen[1].number, 8);
        EXPECT_TRUE(seen[1].complete);
        EXPECT_EQ(seen[2].number, 9);
        EXPECT_TRUE(seen[2].complete);
    }
}

TEST_F(ArchiveReaderTest, GoingOnAfterADamagedRecordStopsAtAByte26) {
    std::string archive = archiveOf({twoItems(7), twoItems(8)});
    archive.replace(archive.find("0.83"), 4, "0.8.3");
    // One byte inserted as a count of characters: GCC 12 at -O3 warns falsely
    // of overlap on inserting a string here.
    archive.insert(archive.find(Rm + "100" + Fe + "8"), 1, '\x1A');
    const std::vector<Seen> seen = readAll(archive);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].failure, 106);
}

// A reader that learns of a damaged item line as a value stands where the
// throwing reader fails, with the failure it throws; pieces of a few bytes
// put the damage across a piece's end.
TEST_F(ArchiveReaderTest, ADamageToldAsAValueIsTheFailureTheThrowingReaderThrows) {
    const std::string seven = encodeArchiveRecord(twoItems(7));
    const auto replaced = [&seven](std::string_view from, std::string_view to) {
        std::string text = seven;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"a quantity no number", replaced("2 ABC", "2x ABC")},
        {"a tax no number", replaced("0.83", "0.8.3")},
        {"a grand total no number", replaced("18.33", "18,33")},
    };
    for (const auto& [rule, damaged] : cases) {
        for (const std::size_t piece : {std::size_t{3}, TextFile::DefaultPieceSize}) {
            SCOPED_TRACE(std::string(rule) + ", pieces of " + std::to_string(piece));
            writeFile("aa22.yyy", std::string(ArchivePlaceholder) + damaged);
            files_.archive.setPieceSize(piece);
            ArchiveHeaderLine line;
            ArchiveItemText item;
            ArchiveReader told(files_.archive);
            ASSERT_TRUE(told.nextRecord(line));
            told.passOverHeaderLineTwo();
            ArchiveReader::ItemRead read = ArchiveReader::ItemRead::Item;
            while ((read = told.readNextItem(item)) == ArchiveReader::ItemRead::Item) {
            }
            ASSERT_EQ(read, ArchiveReader::ItemRead::Damaged);
            const FileFailure damage = told.damage();
            const std::size_t toldAt = told.position();

            ArchiveReader thrown(files_.archive);
            ASSERT_TRUE(thrown.nextRecord(line));
            thrown.passOverHeaderLineTwo();
            try {
                while (thrown.nextItem(item)) {
                }
                ADD_FAILURE() << "no failure";
            } catch (const FileFailure& failure) {
                EXPECT_EQ(failure.code(), 106);
                EXPECT_EQ(failure.code(), damage.code());
                EXPECT_EQ(failure.cause(), damage.cause());
                EXPECT_EQ(thrown.position(), toldAt);
            }
        }
    }
}

// Items read inside held lines know, without a second look, that they pass
// over no record start; wherever a step left its line the bytes are looked
// at again. Either way the answer is the file object's own scan of the bytes
// passed, and the items are those that pieces of one byte give.
TEST_F(ArchiveReaderTest, WhetherItemsPassOverARecordStartIsWhatTheirBytesHold) {
    const std::string seven = encodeArchiveRecord(twoItems(7));
    const auto replaced = [&seven](std::string_view from, std::string_view to) {
        std::string text = seven;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"items as written", seven},
        {"a description over a line end, into a line that begins a record",
         replaced("Crate" + Fe, "Crate\r\n" + Rm + "x" + Fe)},
        {"a description over a line end, into another line", replaced("Crate" + Fe, "Crate\r\nx" + Fe)},
        {"a grand total on the next line", replaced(Em + "18.33", Em + "\r\n 18.33")},
        {"an item's RecordMarks missing", replaced(" " + Rm + Rm, "")},
        {"an LF alone inside an item line", replaced("Widget", "Wid\nget")},
        {"a line end of a CR alone", replaced(Rm + Rm + "\r\n", Rm + Rm + "\r")},
        {"cut off after an item's RecordMarks", seven.substr(0, seven.find(" 1 MISC"))},
    };
    for (const auto& [rule, record] : cases) {
        const std::string archive =
            std::string(ArchivePlaceholder) + record + encodeArchiveRecord(twoItems(8));
        std::vector<std::string> expectedItems;
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{3}, std::size_t{7}, TextFile::DefaultPieceSize}) {
            SCOPED_TRACE(std::string(rule) + ", pieces of " + std::to_string(piece));
            writeFile("aa22.yyy", archive);
            files_.archive.setPieceSize(piece);
            ArchiveReader reader(files_.archive);
            ArchiveHeaderLine line;
            ASSERT_TRUE(reader.nextRecord(line));
            reader.passOverHeaderLineTwo();
            const std::size_t itemsStart = reader.position();
            std::vector<std::string> items;
            ArchiveItemText item;
            while (reader.readNextItem(item) == ArchiveReader::ItemRead::Item) {
                items.push_back(std::string(item.quantity.text) + "|" + std::string(item.productCode) + "|" +
                                std::string(item.description) + "|" + std::string(item.lineAmount.text) +
                                "|" + std::string(item.shipping.text) +
                                (item.followedByEndMark ? "|end" : ""));
            }
            EXPECT_EQ(reader.passesOverARecordStart(itemsStart, reader.position()),
                      files_.archive.passedLineBeginningWith(itemsStart, RecordMark));
            if (piece == 1) {
                expectedItems = items;
            } else {
                EXPECT_EQ(items, expectedItems);
            }
        }
    }
}

// Items read back as values say which one the EndMark followed: a record
// cut off before it has none.
TEST_F(ArchiveReaderTest, ItemsReadBackSayWhichOneTheEndMarkFollowed) {
    const std::string whole = encodeArchiveRecord(twoItems(7));
    const std::string cutOff = whole.substr(0, whole.find(Em));
    for (const auto& [bytes, lastFollowed] : {std::pair{whole, true}, std::pair{cutOff, false}}) {
        writeFile("aa22.yyy", std::string(ArchivePlaceholder) + bytes);
        ArchiveReader reader(files_.archive);
        ArchiveHeaderLine line;
        ASSERT_TRUE(reader.nextRecord(line));
        ArchiveRecord record;
        reader.readRestOfRecord(record);
        ASSERT_EQ(record.items.size(), 2u);
        EXPECT_FALSE(record.items[0].followedByEndMark);
        EXPECT_EQ(record.items[1].followedByEndMark, lastFollowed);
    }
}

TEST_F(ArchiveReaderTest, AStoredCodeLosesTheBlankTheItemLinePutsBeforeIt) {
    EXPECT_EQ(storedProductCode(" ABC"), "ABC");
    EXPECT_EQ(storedProductCode("  ABC"), " ABC");
    EXPECT_EQ(storedProductCode("ABC"), "ABC");
    EXPECT_EQ(storedProductCode(""), "");
}

}  // namespace
}  // namespace invoicedesk::testing
