/*
 * Checks that the archive is emptied to its placeholder "11" only when the user says Yes, and only
 * once a whole backup of its records exists. Each test lays small books in a temporary folder,
 * runs the reset with or without the report, or the clearing alone, and then reads back files,
 * attributes, boxes and printed bytes. An answer has to be given to the scripted user before the
 * call, because the box is answered inside it. The later tests skip the question and clear
 * directly, some of them through a file system that fails on demand.
 */
#include "report/reset.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "data/archive_backup.h"
#include "data/archive_file.h"
#include "report_bytes.h"
#include "support/faulty_file_system.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

using namespace report_bytes;

// The whole text is compared; a note on unlisted accounts, when there is one, follows it directly.
constexpr const char* AfterReport =
    "Caution: Answering yes will clear all invoices, check to make sure they have printed properly.";
constexpr const char* WithoutReport =
    "Caution: Answering yes will clear all invoices, do you really want to do this ?";
// What writeBooks gives the archive and what a clear must leave on it. A report leaves
// attribute::Archive instead, so the attributes show which of the two touched the file last.
constexpr int ReadOnlyHidden = attribute::ReadOnly + attribute::Hidden;

// Notes, at each box, whether the printer job was still open.
class WatchingUser final : public Ui {
public:
    WatchingUser(ScriptedUser& user, MemoryPrinter& printer) : user_(user), printer_(printer) {}
    // Starts as true, so a test that expects false fails if no box was ever shown. With several
    // boxes the last one counts.
    bool jobOpenAtBox = true;

    Answer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                      MessageButtons buttons) override {
        // Read before the call is passed on, so it is the state at the moment the box opens.
        jobOpenAtBox = printer_.jobOpen();
        return user_.messageBox(text, caption, icon, buttons);
    }
    // This and the calls below pass straight through and leave jobOpenAtBox as it is.
    DialogResult prompt(std::string_view c, std::string_view p, std::string& b, std::size_t n) override {
        return user_.prompt(c, p, b, n);
    }
    DialogResult runFieldDialog(const DialogTemplate& d, const std::vector<DialogField>& f,
                                FieldBuffer& b) override {
        return user_.runFieldDialog(d, f, b);
    }
    void runModalWindow(const std::shared_ptr<WindowModel>& w) override { user_.runModalWindow(w); }
    std::unique_ptr<WorkProgress> startWork(std::string_view c) override { return user_.startWork(c); }
    void openWindow(const std::shared_ptr<WindowModel>& w) override { user_.openWindow(w); }
    void raiseWindow(WindowModel& w) override { user_.raiseWindow(w); }

private:
    // A reference, so a test that assigns a fresh ScriptedUser to the fixture's user_ is still
    // seen through the same WatchingUser.
    ScriptedUser& user_;
    MemoryPrinter& printer_;
};

class ResetTest : public TempDirTest {
protected:
    const std::string archive_ =
        "11" + record("A1", "4", {{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"}}, "1.00");

    // Rewrites all four books, so loops can call it for each case. It leaves the backup folder,
    // the printer and the scripted user alone; a loop that counts those must reset them itself.
    void writeBooks(std::string_view archive) {
        writeFile("aa1.yyy", CompanySetup);
        writeFile("dbase.yyy", account("A1", "Alpha"));
        // The same number as the one invoice in archive_; expectCleared requires that a clear
        // leaves this file as it is.
        writeFile("aa23.yyy", "4\r\n");
        writeFile("aa22.yyy", archive);
        fileSystem_.setAttributes("aa22.yyy", ReadOnlyHidden);
    }
    std::vector<std::filesystem::path> backups() const {
        std::vector<std::filesystem::path> found;
        // A missing folder means no backups; directory_iterator would throw on it.
        if (!std::filesystem::exists(dir_ / "backup")) return found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "backup"))
            found.push_back(entry.path());
        // directory_iterator gives entries in no set order.
        std::sort(found.begin(), found.end());
        return found;
    }
    // Cleared means exactly "11" with no line end after it, read-only and hidden, and the number
    // file unchanged.
    void expectCleared() {
        EXPECT_EQ(readFile("aa22.yyy"), "11");
        EXPECT_EQ(attributesOf("aa22.yyy"), ReadOnlyHidden);
        EXPECT_EQ(readFile("aa23.yyy"), "4\r\n");
    }

    // Declared before ui_, which refers to it: members are destroyed in reverse order, so user_
    // outlives ui_.
    ScriptedUser user_;
    WatchingUser ui_{user_, printer_};
};

TEST_F(ResetTest, ReportThenYesClearsTheArchiveAfterTheJobHasEnded) {
    writeBooks(archive_);
    user_.answer(Answer::Yes);
    reportAndReset(ui_, files_);

    ASSERT_EQ(user_.shown().size(), 1u);
    const auto& box = user_.shown()[0];
    EXPECT_EQ(box.text, AfterReport);
    EXPECT_EQ(box.caption, "Reset Procedure");
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::YesNoCancel);
    // The question tells the user to check the printout, so the job has to be finished before it
    // is asked.
    EXPECT_FALSE(ui_.jobOpenAtBox);
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printer_.jobs()[0].substr(0, title("Acme Tools").size()), title("Acme Tools"));
    EXPECT_EQ(printer_.jobs()[0].back(), '\x12');
    EXPECT_EQ(files_.printer.name(), "lpt1");
    // The printer file is left open for writing on "lpt1", although the report's job has ended and
    // is the only one counted.
    EXPECT_EQ(files_.printer.state(), TextFile::State::Writing);
    expectCleared();
}

TEST_F(ResetTest, DeclinedReportResetKeepsEveryRecordAtAttributes32) {
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        writeBooks(archive_);
        user_.answer(answer);
        reportAndReset(ui_, files_);
        EXPECT_EQ(readFile("aa22.yyy"), archive_);
        // writeBooks set read-only and hidden, so this value shows that the report changed the
        // attributes even though nothing was cleared.
        EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Archive);
        EXPECT_TRUE(backups().empty());
    }
}

// The report is long work, a step for each account's section.
TEST_F(ResetTest, AStoppedReportEndsAfterTheSectionInHandAndOffersNoReset) {
    // What the report prints of the first account alone.
    writeBooks(archive_);
    // This first run is the measure for the stopped one: with A1 alone listed, its job is one
    // section and the report's end.
    user_.answer(Answer::No);
    reportAndReset(ui_, files_);
    ASSERT_EQ(printer_.jobs().size(), 1u);
    const std::string firstAccountAlone = printer_.jobs()[0];
    // Jobs and boxes add up over runs; both are reset so that the counts below are those of the
    // stopped run.
    printer_.clear();
    user_ = ScriptedUser();

    writeBooks(archive_);
    writeFile("dbase.yyy",
              account("A1", "Alpha") + CrLf + account("B2", "Beta") + CrLf + account("C3", "Gamma"));
    // A step is announced before its section is printed, so a stop at step 2 leaves A1 printed and
    // B2 not begun.
    user_.stopAtStep(2);
    reportAndReset(ui_, files_);

    // The first section whole, then the report's end as after the last one.
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printer_.jobs()[0], firstAccountAlone);
    EXPECT_EQ(printer_.jobs()[0].back(), '\x12');
    // No reset question: the box says why, and the archive is as a finished
    // report leaves it.
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].text, "The report was stopped; the archive was not cleared.");
    EXPECT_EQ(user_.shown()[0].caption, "Sales Report");
    EXPECT_EQ(user_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(ui_.jobOpenAtBox);
    EXPECT_EQ(readFile("aa22.yyy"), archive_);
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Archive);
    EXPECT_TRUE(backups().empty());

    const auto& calls = user_.progressCalls();
    // An ASSERT, because the indexes below rely on it: calls[0] is the start of the work and the
    // steps follow from calls[1].
    ASSERT_EQ(user_.stepCalls(), 2);
    EXPECT_EQ(calls[0].caption, "Sales Report");
    EXPECT_EQ(calls[1].text, "Printing the report: account 1 of 3");
    EXPECT_EQ(calls[2].text, "Printing the report: account 2 of 3");
    // `done` counts finished sections while the text names the one about to start: account 2 of 3
    // with 1 done.
    EXPECT_EQ(calls[2].done, 1);
    EXPECT_EQ(calls[2].total, 3);
}

// writeBooks lists A1 alone, so GONE and X are unlisted. Their records hold no items and an empty
// total, yet each one counts as an invoice.
TEST_F(ResetTest, RecordsOfAccountsNoLongerListedAreNamedInTheQuestion) {
    const struct {
        const char* rule;
        std::string unlisted;
        std::string note;
    } cases[] = {
        {"one record reads in the singular", record("GONE", "5", {}, ""),
         "\n1 invoice of an account no longer listed was not printed."},
        {"two records read in the plural", record("GONE", "5", {}, "") + record("X", "6", {}, ""),
         "\n2 invoices of accounts no longer listed were not printed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh user for each case, or the boxes of the case before would break the count of
        // one.
        user_ = ScriptedUser();
        writeBooks(archive_ + c.unlisted);
        user_.answer(Answer::No);
        reportAndReset(ui_, files_);
        ASSERT_EQ(user_.shown().size(), 1u);
        EXPECT_EQ(user_.shown()[0].text, std::string(AfterReport) + c.note);
    }
}

// Header lines as books typed up elsewhere hold them, each with an item line
// whose description holds a field end, in a record of a listed account and
// one of an account no longer listed: the report
// prints what it prints of the same books as written here, and the question
// still names the unlisted record.
TEST_F(ResetTest, OddHeaderAndItemLinesReportAsTheInvoicesTheyHold) {
    const std::string fe(1, FE);
    // '#' takes one byte, as the field end that replaces it does, so both versions of the
    // description have the same length.
    const std::vector<Item> items = {{"1", "P", "Pen", "1.00", "1.00", "0.00", "2.00"},
                                     {"3", "S", "Steel#widget", "2.00", "6.00", "0.30", "2.00"}};
    // The books as written here ('#' standing for the description's byte
    // 250), or with `odd` done to both records and the byte 250 in place.
    const auto books = [&items, fe](const std::function<void(std::string&)>* odd) {
        std::string archive = "11";
        // The A1 record shows in the printed bytes and the GONE record in the question's count, so
        // losing either one is noticed.
        for (std::string record : {report_bytes::record("A1", "4", items, "10.30"),
                                   report_bytes::record("GONE", "5", items, "10.30")}) {
            if (odd != nullptr) {
                (*odd)(record);
                record.replace(record.find("Steel#"), 6, "Steel" + fe);
            }
            archive += record;
        }
        return archive;
    };
    // `tail` after header line 2's repeated number.
    const auto afterNumber = [](std::string tail) {
        return [tail](std::string& record) {
            const std::size_t end = record.find(CrLf, record.find("Sam" + std::string(1, FE)));
            record.insert(end, tail);
        };
    };
    const auto replaced = [](std::string from, std::string to) {
        // Changes the first match only; `from` has to be in the record, or replace throws
        // out_of_range.
        return [from, to](std::string& record) { record.replace(record.find(from), from.size(), to); };
    };
    // The last case leaves the header alone, so there the field end in the description is tested
    // by itself.
    const struct {
        const char* rule;
        std::function<void(std::string&)> odd;
    } cases[] = {
        {"a field end straight after the repeated number", afterNumber(fe)},
        {"a field end and more after the repeated number", afterNumber(fe + "x")},
        {"a lone CR inside the PO number", replaced("PO1", "PO\r1")},
        {"header line 2 as written here", [](std::string&) {}},
    };
    // Runs the report on `archive`, declines the reset and returns the question's text. The
    // printed bytes stay in printer_ until the next call clears them.
    const auto reported = [this](const std::string& archive) {
        user_ = ScriptedUser();
        printer_.clear();
        writeBooks(archive);
        user_.answer(Answer::No);
        reportAndReset(ui_, files_);
        EXPECT_EQ(user_.shown().size(), 1u);
        // EXPECT_EQ does not end the lambda, so an empty list has to be handled before the first
        // box is read.
        return user_.shown().empty() ? std::string() : user_.shown()[0].text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string cleanQuestion = reported(books(nullptr));
        // Copied now, because the next call of reported() clears the printer.
        std::string cleanBytes = printer_.bytes();
        // Turns the clean printout into the expected one. This holds as long as the report prints
        // no '#' of its own.
        std::replace(cleanBytes.begin(), cleanBytes.end(), '#', FE);
        EXPECT_EQ(reported(books(&c.odd)), cleanQuestion);
        EXPECT_EQ(cleanQuestion,
                  std::string(AfterReport) + "\n1 invoice of an account no longer listed was not printed.");
        EXPECT_EQ(printer_.bytes(), cleanBytes);
        // Equal printouts could both lack the description; this shows that the field end, byte
        // 0xFA, does reach the printer.
        EXPECT_NE(printer_.bytes().find("Steel\xFAwidget"), std::string::npos);
    }
}

TEST_F(ResetTest, InvoicesButtonAsksItsOwnQuestionAndPrintsNothing) {
    writeBooks(archive_);
    user_.answer(Answer::Yes);
    confirmReset(ui_, files_);
    ASSERT_EQ(user_.shown().size(), 1u);
    EXPECT_EQ(user_.shown()[0].text, WithoutReport);
    EXPECT_EQ(user_.shown()[0].caption, "Reset Procedure");
    EXPECT_EQ(user_.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(printer_.bytes().empty());
    expectCleared();
}

TEST_F(ResetTest, InvoicesButtonDeclinedChangesNothing) {
    writeBooks(archive_);
    user_.answer(Answer::No);
    confirmReset(ui_, files_);
    EXPECT_EQ(readFile("aa22.yyy"), archive_);
    // Unlike a declined reset after a report, no report has run here, so the attributes stay as
    // writeBooks set them.
    EXPECT_EQ(attributesOf("aa22.yyy"), ReadOnlyHidden);
}

TEST_F(ResetTest, ResetCreatesAMissingArchiveWithoutBackup) {
    // No books are written first, so there is no archive to copy. Yes still creates one holding
    // the placeholder, and no backup folder is made.
    user_.answer(Answer::Yes);
    confirmReset(ui_, files_);
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(attributesOf("aa22.yyy"), ReadOnlyHidden);
    EXPECT_FALSE(fileExists("backup"));
}

TEST_F(ResetTest, NextPrintedInvoiceFollowsThePlaceholderLine) {
    writeBooks(archive_);
    clearArchive(files_);
    ArchiveRecord next;
    next.header =
        ArchiveHeader{"A1", 5, "Buyer", "", "1 Road", "Town", "3/7/1994", "3/7/1994", "PO1", "Net 30", "Sam"};
    next.items.push_back(ArchiveItem{2, " P", "Pen", 1.5, 3, 0, 0});
    next.grandTotal = 3;
    // The whole file is compared below, so the new record has to join directly on to the "11" left
    // by the clear; one stray byte between them fails the test.
    appendArchiveRecord(files_, next);
    EXPECT_EQ(readFile("aa22.yyy"),
              "11" + record("A1", "5", {{"2", "P", "Pen", "1.50", "3.00", "0.00", "0.00"}}, "3.00"));
}

// ---- the backup copy made before an archive with records is cleared ----

TEST_F(ResetTest, ClearingCopiesTheRecordsToATimestampedBackupFirst) {
    writeBooks(archive_);
    clearArchive(files_);
    const auto found = backups();
    ASSERT_EQ(found.size(), 1u);
    // Just the shape of the date and time is checked. The pattern has no room for the "-1" that a
    // second copy in the same second would get.
    EXPECT_TRUE(std::regex_match(found[0].filename().string(), std::regex(R"(aa22-\d{8}-\d{6}\.yyy)")))
        << found[0];
    EXPECT_EQ(readFile("backup/" + found[0].filename().string()), archive_);
    expectCleared();
}

TEST_F(ResetTest, PlaceholderOnlyArchiveIsClearedWithoutBackup) {
    // These four forms count as holding nothing: an empty file, and "11" bare, with a CR or with a
    // full line end. Each is still rewritten to a plain "11".
    for (const char* content : {"", "11", "11\r", "11\r\n"}) {
        writeBooks(content);
        clearArchive(files_);
        EXPECT_FALSE(fileExists("backup")) << content;
        expectCleared();
    }
}

// Whatever an archive holds beyond its placeholder is kept, whether or not a
// reader would find a record in it.
TEST_F(ResetTest, AnyByteBeyondThePlaceholderIsBackedUpBeforeClearing) {
    // "12" is as long as the placeholder, so length alone cannot decide. The literal with "\xB0"
    // is split because a hex escape takes in every hex digit after it, and "A1" would be read as
    // part of it.
    for (const std::string& content :
         {std::string("11\r\n\r\n"),
          std::string("11\n\n\xB0"
                      "A1\xFA"
                      "7\n"),
          std::string(40, '\0'), "11" + std::string(100000, 'x'), std::string("12")}) {
        SCOPED_TRACE(content.substr(0, 20));
        // The copy of the round before has to go, or the count of one below would fail.
        std::filesystem::remove_all(dir_ / "backup");
        writeBooks(content);
        clearArchive(files_);
        const auto found = backups();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(readFile("backup/" + found[0].filename().string()), content);
        expectCleared();
    }
}

TEST_F(ResetTest, BackupNeverOverwritesAnEarlierOne) {
    writeBooks(archive_);
    // A fixed time makes all three names collide: 7 March 1994, 9:05:01 gives 19940307-090501, and
    // the second and third copies add -1 and -2.
    const BackupTime time{CalendarDate{1994, 3, 7}, 9, 5, 1};
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round) names.push_back(backUpArchive(fileSystem_, time).value());
    EXPECT_EQ(names, (std::vector<std::string>{"backup/aa22-19940307-090501.yyy",
                                               "backup/aa22-19940307-090501-1.yyy",
                                               "backup/aa22-19940307-090501-2.yyy"}));
    for (const auto& name : names) EXPECT_EQ(readFile(name), archive_);
}

// Whatever stands where the folder should be, or whatever the system
// refuses, the failure names the backup file and says why, and the archive
// keeps every record.
TEST_F(ResetTest, AFailedBackupNamesTheBackupFileAndTheReasonAndLeavesTheArchiveUntouched) {
    namespace fs = std::filesystem;
    using Op = FaultyFileSystem::Operation;
    struct Case {
        const char* what;
        void (*plant)(const fs::path& dir);
        Op failing;
        // 0 means that no fault is injected: what `plant` puts in the folder causes the failure,
        // and `failing` is not used.
        int error;
        int code;
        const char* cause;
    };
    const auto none = [](const fs::path&) {};
    // Opening a FIFO in the ordinary way waits for its other end, so a backup step that did so
    // would hang here instead of failing.
    const Case cases[] = {
        {"a file named backup", [](const fs::path& dir) { std::ofstream(dir / "backup") << "not a folder"; },
         Op::LockDirectory, 0, failure_code::AccessDenied, "open the folder backup: it is not a folder"},
        {"a FIFO named backup", [](const fs::path& dir) { ::mkfifo((dir / "backup").c_str(), 0600); },
         Op::LockDirectory, 0, failure_code::AccessDenied, "open the folder backup: it is not a folder"},
        {"a link named backup",
         [](const fs::path& dir) {
             // The link leads to a real folder and is still refused, so no copy ends up outside
             // the books' own backup folder.
             fs::create_directory(dir / "elsewhere");
             fs::create_directory_symlink(dir / "elsewhere", dir / "backup");
         },
         Op::LockDirectory, 0, failure_code::AccessDenied, "open the folder backup: it is not a folder"},
        {"a full disk", none, Op::CopyRange, ENOSPC, failure_code::DiskWriteError,
         "copy aa22.yyy: No space left on device"},
        {"a read-only mount", none, Op::MakeDirectory, EROFS, failure_code::AccessDenied,
         "make the folder backup: Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the last case planted; several cases put different things under the name
        // "backup".
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        writeBooks(archive_);
        c.plant(dir_);
        // Made after the books and the planted entry, which go directly to the disk, so the fault
        // can strike only during the clear.
        FaultyFileSystem faulty(fileSystem_);
        if (c.error != 0) faulty.failAt(c.failing, 1, c.error);
        DataFiles files(faulty, printer_, clock_);
        try {
            clearArchive(files);
            // Without this line a clear that succeeded would pass by the catch, and the checks on
            // the failure would never run.
            ADD_FAILURE() << "no failure";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), c.code);
            EXPECT_TRUE(std::regex_match(failure.fileName(), std::regex(R"(backup/aa22-\d{8}-\d{6}\.yyy)")))
                << failure.fileName();
            EXPECT_EQ(failure.cause(), c.cause);
        }
        EXPECT_EQ(readFile("aa22.yyy"), archive_);
        EXPECT_EQ(attributesOf("aa22.yyy"), ReadOnlyHidden);
        // is_directory follows links, hence the second test. On the full disk the folder is made
        // before the copy fails, so it has to be left empty.
        if (fs::is_directory(dir_ / "backup") && !fs::is_symlink(dir_ / "backup")) {
            EXPECT_TRUE(fs::is_empty(dir_ / "backup")) << "a part copy is left";
        }
    }
}

// Whichever operation fails, the archive is either untouched or emptied after
// a whole backup copy of it has been made.
TEST_F(ResetTest, NoFailureEmptiesTheArchiveBeforeItsCopyIsWhole) {
    FaultyFileSystem faulty(fileSystem_);
    DataFiles files(faulty, printer_, clock_);
    writeBooks(archive_);
    clearArchive(files);
    // One clear without faults gives the number of file system calls; the loop then fails each of
    // them in turn.
    const int calls = faulty.calls();
    ASSERT_GT(calls, 0);
    for (int n = 1; n <= calls; ++n) {
        // Every round starts from the same state. A backup left from the round before could lead
        // to another file name and another order of calls.
        std::filesystem::remove_all(dir_ / "backup");
        writeBooks(archive_);
        faulty.failAt(n);
        bool threw = false;
        try {
            clearArchive(files);
        } catch (const FileFailure&) {
            threw = true;
        }
        // No failing call may be swallowed: each has to reach the caller as a FileFailure.
        EXPECT_TRUE(threw) << "failing call " << n << "\n" << faulty.logText();
        const auto found = backups();
        const bool copied =
            found.size() == 1 && readFile("backup/" + found[0].filename().string()) == archive_;
        EXPECT_TRUE(found.empty() || copied) << "a partial backup is left: failing call " << n << "\n"
                                             << faulty.logText();
        const std::string left = readFile("aa22.yyy");
        // Two outcomes are allowed: every record still there, or "11" with a whole copy in the
        // backup folder, as when a step after the emptying fails. An empty or half-written archive
        // is neither.
        EXPECT_TRUE(left == archive_ || (left == "11" && copied)) << "failing call " << n << "\n"
                                                                  << faulty.logText();
    }
}

}  // namespace
}  // namespace invoicedesk::testing
