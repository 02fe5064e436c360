#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/data_files.h"
#include "support/archive_records.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/temp_dir.h"
#include "system/clock.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

const std::string Fe(1, FE);
const std::string Rm(1, RM);

ArchiveRecord record(std::int32_t number, const std::string& buyer) {
    const ArchiveHeader header{"A1",       number,     buyer,  "PO Box 7", "1 Main St", "Springfield",
                               "3/7/1994", "3/1/1994", "PO-9", "Net 30",   "Sam"};
    return ArchiveRecord{
        header, {{2, " ABC", "Abacus", 3.25, 6.5, 0.39, 4}, {1, " BEL", buyer, 10, 10, 0, 4}}, 20.89};
}

std::string recordBytes(std::int32_t number, const std::string& buyer) {
    return encodeArchiveRecord(record(number, buyer));
}

// A record whose header line 1 holds `number` as it stands.
std::string recordNumbered(const std::string& number) {
    std::string bytes = recordBytes(1, "Dent");
    const std::size_t at = bytes.find(Fe) + 1;
    return bytes.replace(at, 1, number);
}

enum class Search { Find, Refind };

// The run under test reads through a counting seam, with the run's
// KeptArchive; the reading it must equal is that of fresh file objects, from
// the start, with nothing kept.
class KeptFindTest : public ::testing::Test {
protected:
    // What a search gives: the record's bytes as read, "none", or the
    // failure's box (its code and place) and cause.
    static std::string outcome(const std::function<std::optional<ArchiveRecord>()>& search) {
        try {
            const std::optional<ArchiveRecord> found = search();
            return found ? encodeArchiveRecord(*found) : "none";
        } catch (const FileFailure& failure) {
            return failure.boxText() + " " + failure.cause();
        }
    }
    static std::string searchIn(DataFiles& files, Search search, double number, KeptArchive* kept) {
        return outcome([&] {
            std::optional<ArchiveRecord> found = search == Search::Find
                                                     ? findArchivedInvoice(files.archive, number, kept)
                                                     : refindArchivedItems(files.archive, number, kept);
            files.archive.close();
            return found;
        });
    }
    // The run's search, checked against the reading from the start; the
    // seam's reads it took in `reads`.
    std::string expectAsFromTheStart(Search search, double number, const std::string& rule,
                                     int* reads = nullptr) {
        fresh_.setPieceSize(files_.archive.pieceSize());
        counting_.resetCount();
        const std::string run = searchIn(files_, search, number, &files_.keptArchive);
        if (reads != nullptr)
            *reads = static_cast<int>(std::count(counting_.log().begin(), counting_.log().end(), "read"));
        EXPECT_EQ(run, searchIn(fresh_, search, number, nullptr))
            << rule << ": " << (search == Search::Find ? "find " : "reprint's find ") << number
            << ", pieces of " << files_.archive.pieceSize();
        return run;
    }
    void setArchive(const std::string& bytes) { memory_.setFile(std::string(ArchiveFileName), bytes); }

    MemoryFileSystem memory_;
    FaultyFileSystem counting_{memory_};
    MemoryPrinter printer_;
    FixedClock clock_{CalendarDate{1994, 3, 7}};
    DataFiles files_{counting_, printer_, clock_};
    DataFiles fresh_{memory_, printer_, clock_};
};

// Whatever the order of the searches in a run, each gives the record, or the
// failure, that the search from the start gives, at every piece size.
TEST_F(KeptFindTest, SearchesOfARunGiveWhatASearchFromTheStartGives) {
    const std::string badHeaderLineOne = recordNumbered("7x");
    std::string badHeaderLineTwo = recordBytes(8, "Bell");
    badHeaderLineTwo.replace(badHeaderLineTwo.find("Sam" + Fe + "8") + 4, 1, "y");
    std::string endInside = recordBytes(8, "Bell");
    endInside.insert(endInside.find("Abacus"), "\x1a");
    struct Case {
        const char* rule;
        std::string archive;
        std::vector<double> numbers;  // searched in this order
    };
    const std::vector<Case> cases = {
        {"a number printed twice: the first record wins",
         "11" + recordBytes(7, "Acme") + recordBytes(8, "Bell") + recordBytes(7, "Cord"),
         {8, 7, 99, 7, 8, 7.5, 0, 99}},
        {"a damaged header line 1 after the record found",
         "11" + recordBytes(7, "Acme") + recordBytes(8, "Bell") + badHeaderLineOne + recordBytes(9, "Cord"),
         {8, 9, 7, 9, 99, 8}},
        {"a damaged header line 1 before the record asked for",
         "11" + badHeaderLineOne + recordBytes(7, "Acme"),
         {7, 7, 99}},
        {"a damaged header line 2 of the record found",
         "11" + recordBytes(7, "Acme") + badHeaderLineTwo + recordBytes(9, "Cord"),
         {8, 8, 9, 7, 8}},
        {"a byte 26 inside a record ends the reading there",
         "11" + recordBytes(7, "Acme") + endInside + recordBytes(9, "Cord"),
         {9, 8, 7, 9, 8}},
        {"a record cut off at the end of the file",
         "11" + recordBytes(7, "Acme") + recordBytes(8, "Bell").substr(0, 30),
         {8, 7, 8, 99}},
        {"the placeholder alone", "11", {7, 7}},
        {"an empty archive", "", {0, 0}},
    };
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{3}, std::size_t{7}, TextFile::DefaultPieceSize}) {
        for (const Case& c : cases) {
            for (const Search first : {Search::Find, Search::Refind}) {
                setArchive(c.archive);
                files_.setPieceSize(piece);
                files_.keptArchive.clear();  // a new run
                Search search = first;
                for (const double number : c.numbers) {
                    expectAsFromTheStart(search, number, c.rule);
                    search = search == Search::Find ? Search::Refind : Search::Find;
                }
            }
        }
    }
}

// What the run has read it does not read again: a record met is read at its
// place, a number not met after a whole reading costs no reading at all.
TEST_F(KeptFindTest, ASecondSearchReadsTheRecordAloneOrNothing) {
    std::string archive = "11";
    for (std::int32_t number = 1; number <= 200; ++number) archive += recordBytes(number, "Acme");
    setArchive(archive);
    files_.setPieceSize(256);
    const int whole = static_cast<int>(archive.size() / 256);
    int reads = 0;
    expectAsFromTheStart(Search::Find, 200, "the last record", &reads);
    EXPECT_GE(reads, whole);
    for (const auto& [search, number] : {std::pair{Search::Find, 200.0},
                                         {Search::Refind, 200.0},
                                         {Search::Find, 3.0},
                                         {Search::Find, 999.0}}) {
        expectAsFromTheStart(search, number, "searched again", &reads);
        // The open's first piece, and the piece at the record.
        EXPECT_LE(reads, 3) << "searched again for " << number;
    }
}

// The run's own appends and resets keep what is kept true; an archive whose
// size is not the one the run left is read again.
TEST_F(KeptFindTest, TheRunsChangesAndOthersAreFollowed) {
    setArchive("11" + recordBytes(7, "Acme") + recordBytes(8, "Bell"));
    files_.setPieceSize(5);
    int reads = 0;
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 99, "read to the end"), "none");

    appendArchiveRecord(files_, record(50, "Ford"));
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 50, "appended after a whole reading", &reads),
              recordBytes(50, "Ford"));
    // The record's pieces and the open's first, not the archive's.
    EXPECT_LE(reads, static_cast<int>(recordBytes(50, "Ford").size() / 5) + 3) << "read at its place";
    expectAsFromTheStart(Search::Find, 8, "the record before the appended one");

    files_.keptArchive.clear();
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 7, "a reading stopped at the first record"),
              recordBytes(7, "Acme"));
    appendArchiveRecord(files_, record(51, "Gale"));
    appendArchiveRecord(files_, record(7, "Hull"));
    ArchiveRecord itemsOf51 = record(51, "Gale");
    itemsOf51.header = ArchiveHeader{};
    itemsOf51.header.accountNumber = "A1";
    itemsOf51.header.invoiceNumber = 51;
    EXPECT_EQ(expectAsFromTheStart(Search::Refind, 51, "appended after a reading that stopped"),
              encodeArchiveRecord(itemsOf51));
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 7, "appended twice: the first wins"),
              recordBytes(7, "Acme"));

    writeEmptyArchive(files_);
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 7, "after a reset"), "none");
    appendArchiveRecord(files_, record(52, "Ives"));
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 52, "appended after the reset"), recordBytes(52, "Ives"));

    // Not by this run: another record where the kept one was.
    setArchive("11" + recordBytes(9, "Kent") + recordBytes(52, "Jude"));
    EXPECT_EQ(expectAsFromTheStart(Search::Find, 52, "the size changed behind the run's back"),
              recordBytes(52, "Jude"));
}

}  // namespace
}  // namespace invoicedesk::testing
