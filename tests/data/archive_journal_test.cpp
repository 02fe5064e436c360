// The journal of a printed copy's append, and the mend of an append cut
// short: each case plants an archive tail and the journal an append leaves,
// and checks what the mend keeps, cuts and backs up.
#include "data/archive_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/archive_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

namespace fs = std::filesystem;

ArchiveRecord record(std::int32_t number) {
    ArchiveHeader header{"A1",       number,     "Acme", "PO Box 7", "1 Main St", "Springfield",
                         "3/7/1994", "3/1/1994", "PO-9", "Net 30",   "Sam"};
    return ArchiveRecord{header, {ArchiveItem{2, " ABC", "Abacus", 3.25, 6.5, 0.39, 4}}, 10.89};
}

class ArchiveJournalTest : public TempDirTest {
protected:
    const std::string old_ = "11" + encodeArchiveRecord(record(1));
    const std::string appended_ = encodeArchiveRecord(record(2));

    void plant(const std::string& tail, const ArchiveJournal& journal) {
        writeFile(ArchiveFileName, old_ + tail);
        writeFile(ArchiveJournalName, encodeArchiveJournal(journal));
    }
    ArchiveJournal journalOfAppend() const {
        return ArchiveJournal{old_.size(), appended_.size(), recordChecksum(appended_)};
    }
    JournalMend mend(std::string& backup) {
        JournalMend done = JournalMend::NoJournal;
        const StagingError failure = mendArchiveByJournal(fileSystem_, clock_.now(), done, backup);
        EXPECT_FALSE(failure) << failure.operation;
        return done;
    }
    // The one backup copy of the archive, or "" when there is none.
    std::string backupCopy() const {
        if (!fs::exists(dir_ / "backup")) return "";
        std::string found;
        for (const auto& entry : fs::directory_iterator(dir_ / "backup")) {
            EXPECT_TRUE(found.empty()) << "more than one backup";
            found = readFile("backup/" + entry.path().filename().string());
        }
        return found;
    }
};

TEST_F(ArchiveJournalTest, TheJournalLineReadsBackAndNothingElseDoes) {
    EXPECT_EQ(recordChecksum("123456789"), 0xCBF43926u);  // the check value of CRC-32
    const ArchiveJournal journal{209715200, 512, 0xCBF43926u};
    EXPECT_EQ(encodeArchiveJournal(journal), "AA22JNL 209715200 512 3421780262\n");
    const std::optional<ArchiveJournal> back = parseArchiveJournal(encodeArchiveJournal(journal));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->archiveLength, journal.archiveLength);
    EXPECT_EQ(back->recordLength, journal.recordLength);
    EXPECT_EQ(back->checksum, journal.checksum);
    for (const char* cut :
         {"", "AA22JNL 209715200 512 3421780262", "AA22JNL 209715200 512\n",
          "AA22JNL 209715200 512 34217x0262\n", "AA22JNL 1 2 3 4\n", "AA22JNL 1 2 4294967296\n"})
        EXPECT_FALSE(parseArchiveJournal(cut)) << cut;
}

TEST_F(ArchiveJournalTest, ATailIsKeptOnlyWhereItIsExactlyTheJournaledRecord) {
    std::string changed = appended_;
    changed[changed.size() / 2] ^= 1;
    struct Case {
        const char* rule;
        std::string tail;
        JournalMend mend;
    };
    const Case cases[] = {
        {"a whole tail is kept", appended_, JournalMend::TailKept},
        {"a torn tail is cut back after a backup", appended_.substr(0, appended_.size() / 2),
         JournalMend::TailCut},
        {"a tail of the record's length whose checksum differs is cut back", changed, JournalMend::TailCut},
        {"a tail longer than the record is cut back", appended_ + "11", JournalMend::TailCut},
        {"an append that had not begun leaves nothing to cut", "", JournalMend::NothingAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        fs::remove_all(dir_ / "backup");
        plant(c.tail, journalOfAppend());
        std::string backup;
        EXPECT_EQ(mend(backup), c.mend);
        EXPECT_FALSE(fileExists(ArchiveJournalName));
        const bool cut = c.mend == JournalMend::TailCut;
        EXPECT_EQ(readFile(ArchiveFileName), cut ? old_ : old_ + c.tail);
        // What was cut is kept, in a copy of the whole archive as it was.
        EXPECT_EQ(backupCopy(), cut ? old_ + c.tail : "");
        EXPECT_EQ(backup.empty(), !cut);
        if (cut) {
            EXPECT_EQ(attributesOf(ArchiveFileName), attribute::ReadOnly + attribute::Hidden);
        }
    }
}

// An archive shorter than its journal says was not made so by the append
// (something else cut it, or the books came back from a copy): nothing past
// the length is there to judge, so nothing is cut or padded, and no record
// that is there is lost. A journal cut short while it was written came
// before any byte of its record: the archive is left as it is. A journal
// without an archive waits for one.
TEST_F(ArchiveJournalTest,
       AStaleOrUnreadableJournalIsRemovedAndTheArchiveLeftAsItIsAndOneWithoutArchiveKept) {
    ArchiveJournal stale = journalOfAppend();
    stale.archiveLength += 100;
    plant(appended_.substr(0, 10), stale);
    std::string backup;
    EXPECT_EQ(mend(backup), JournalMend::ArchiveShorter);
    EXPECT_EQ(readFile(ArchiveFileName), old_ + appended_.substr(0, 10));
    EXPECT_FALSE(fileExists(ArchiveJournalName));

    writeFile(ArchiveJournalName, encodeArchiveJournal(journalOfAppend()).substr(0, 12));
    EXPECT_EQ(mend(backup), JournalMend::Unreadable);
    EXPECT_EQ(readFile(ArchiveFileName), old_ + appended_.substr(0, 10));
    EXPECT_FALSE(fileExists(ArchiveJournalName));
    EXPECT_EQ(backupCopy(), "");
    EXPECT_EQ(mend(backup), JournalMend::NoJournal);

    // Without an archive there is nothing to judge it by: it stays for later.
    std::remove(std::string(ArchiveFileName).c_str());
    writeFile(ArchiveJournalName, encodeArchiveJournal(journalOfAppend()));
    EXPECT_EQ(mend(backup), JournalMend::ArchiveMissing);
    EXPECT_TRUE(fileExists(ArchiveJournalName));
}

TEST_F(ArchiveJournalTest, TheNextAppendMendsATornTailFirstAndLandsAfterTheWholeRecords) {
    plant(appended_.substr(0, 20), journalOfAppend());
    appendArchiveRecord(files_, record(3));
    EXPECT_EQ(readFile(ArchiveFileName), old_ + encodeArchiveRecord(record(3)));
    EXPECT_EQ(backupCopy(), old_ + appended_.substr(0, 20));
    EXPECT_FALSE(fileExists(ArchiveJournalName));
}

// The append's own steps: the journal holds the lengths and the checksum
// before the record is written; a failed write is cut back at once, and
// where the cut fails too (a disk gone away) the journal is left, and the
// mend at the next start cuts it.
TEST_F(ArchiveJournalTest, AFailedAppendIsCutBackAtOnceOrByTheJournalItLeaves) {
    FaultyFileSystem faulty(fileSystem_);
    DataFiles files(faulty, printer_, clock_);
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "every call fails after the write" : "the write alone fails");
        fs::remove_all(dir_ / "backup");
        writeFile(ArchiveFileName, old_);
        std::remove(std::string(ArchiveJournalName).c_str());
        faulty.failAt(FaultyFileSystem::Operation::Write, 2, ENOSPC);  // the record's, after the journal's
        faulty.setSticky(sticky);
        EXPECT_THROW(appendArchiveRecord(files, record(2)), FileFailure);
        faulty.failAt(0);
        faulty.setSticky(false);
        if (!sticky) {
            EXPECT_EQ(readFile(ArchiveFileName), old_);
            EXPECT_FALSE(fileExists(ArchiveJournalName));
            continue;
        }
        EXPECT_EQ(readFile(ArchiveFileName), old_ + appended_.substr(0, appended_.size() / 2));
        EXPECT_EQ(readFile(ArchiveJournalName), encodeArchiveJournal(journalOfAppend()));
        mendArchiveAtStart(fileSystem_, clock_);
        EXPECT_EQ(readFile(ArchiveFileName), old_);
        EXPECT_EQ(backupCopy(), old_ + appended_.substr(0, appended_.size() / 2));
        EXPECT_FALSE(fileExists(ArchiveJournalName));
    }
}

}  // namespace
}  // namespace invoicedesk::testing
