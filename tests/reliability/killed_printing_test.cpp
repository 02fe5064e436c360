// The printing of many copies killed with SIGKILL at a spread of moments:
// what the archive holds after the next start must be whole records, as many
// as the printer got pages (one more when the kill fell between a record and
// its page's end). And one copy killed at every one of its file operations
// (a write with its first half in the file): the next start leaves the old
// records and the new one whole, or the old ones alone, with the torn tail
// in backup/.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/archive_file.h"
#include "data/archive_journal.h"
#include "data/backup_copy.h"
#include "data/counter_file.h"
#include "data/staging_cleanup.h"
#include "fault_sweep.h"
#include "invoice/invoice_window_model.h"
#include "invoice/start_invoice.h"
#include "master/books_lock.h"
#include "printing/print_command.h"
#include "support/faulty_file_system.h"
#include "system/file_failure.h"
#include "system/printer_device.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int CopiesPrinted = 150;
constexpr int Kills = 12;
// No run of the child may take longer than this; then it is a hang.
constexpr auto ChildTimeLimit = std::chrono::seconds(60);
constexpr auto PollStep = milliseconds(1);
constexpr const char* PrinterFileName = "printer.out";
constexpr int HamEntry = 1;
constexpr int NailsEntry = 2;

// An installation with an invoice typed up and totalled, ready to print.
class KilledPrintingTest : public FaultSweepTest {
protected:
    void prepareInvoice() {
        lay(standardInstallation());
        window_.reset();
        user_ = std::make_unique<ScriptedUser>();
        context_ = InvoiceContext{};
        user_->type("A100");
        for (int prompt = 0; prompt < 4; ++prompt) user_->acceptPrompt();
        startInvoice(*user_, files_, context_);
        window_ = std::dynamic_pointer_cast<InvoiceWindowModel>(user_->openedWindows().back());
        ASSERT_TRUE(window_);
        user_->type("2");
        window_->selectionChanged(HamEntry);
        user_->type("1");
        window_->selectionChanged(NailsEntry);
        user_->type("4");
        window_->total();
    }

    // One copy printed in this process onto the memory printer: the page and
    // the archive record every copy of this invoice gets.
    void learnOneCopy(std::string& page, std::string& record) {
        prepareInvoice();
        const std::string archiveBefore = readFile(ArchiveFileName);
        std::string copies;
        user_->type("1");
        printer_.clear();
        printCopies(*user_, files_, context_, copies, *window_);
        page = printer_.bytes();
        record = readFile(ArchiveFileName).substr(archiveBefore.size());
    }

    // Prints in a child process onto the printer file; returns its pid.
    pid_t startPrinting() {
        const std::string destination = (dir_ / PrinterFileName).string();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            PosixFileSystem fileSystem;
            std::unique_ptr<PrinterPort> port = makePrinterPortFromEnvironment(destination.c_str());
            DataFiles files(fileSystem, *port, clock_);
            std::string copies;
            user_->type(std::to_string(CopiesPrinted));
            int status = 0;
            try {
                printCopies(*user_, files, context_, copies, *window_);
                port->endJob(std::source_location::current());
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        return child;
    }

    std::uintmax_t printedSoFar() const {
        std::error_code missing;
        const std::uintmax_t size = std::filesystem::file_size(dir_ / PrinterFileName, missing);
        return missing ? 0 : size;
    }

    // Waits for the child, killing it once the printer has got `killAtBytes`
    // (if given). False on a hang.
    bool finish(pid_t child, std::optional<std::uintmax_t> killAtBytes, int& status) {
        const auto start = Clock::now();
        bool killed = false;
        while (true) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) return true;
            const auto elapsed = Clock::now() - start;
            if (!killed && killAtBytes && printedSoFar() >= *killAtBytes) {
                ::kill(child, SIGKILL);
                killed = true;
            }
            if (elapsed > ChildTimeLimit) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return false;
            }
            std::this_thread::sleep_for(PollStep);
        }
    }

    // The context outlives the windows the user keeps.
    InvoiceContext context_;
    std::unique_ptr<ScriptedUser> user_;
    std::shared_ptr<InvoiceWindowModel> window_;
};

// How many whole copies of `unit` the text is, and whether a part of one follows.
struct Repeats {
    std::size_t whole = 0;
    bool partFollows = false;
    bool matches = true;  // the text is whole copies and a prefix of one, nothing else
};

Repeats repeatsOf(const std::string& text, const std::string& unit) {
    Repeats repeats;
    std::size_t at = 0;
    while (text.compare(at, unit.size(), unit) == 0 && at + unit.size() <= text.size()) {
        ++repeats.whole;
        at += unit.size();
    }
    const std::string rest = text.substr(at);
    repeats.partFollows = !rest.empty();
    repeats.matches = unit.compare(0, rest.size(), rest) == 0;
    return repeats;
}

TEST_F(KilledPrintingTest, ArchiveHoldsWholeRecordsMatchingThePagesAfterEveryKill) {
    std::string page;
    std::string record;
    learnOneCopy(page, record);
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(record.empty());
    const std::string archiveBefore = standardArchive();

    // A whole run first: how long the printing takes, and that it all arrives.
    prepareInvoice();
    const auto start = Clock::now();
    int status = 0;
    ASSERT_TRUE(finish(startPrinting(), std::nullopt, status)) << "the printing hangs";
    const auto wholeRun = Clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(repeatsOf(readFile(PrinterFileName), page).whole, static_cast<std::size_t>(CopiesPrinted));

    int survived = 0;
    int killedMidWay = 0;
    int stagingFilesLeft = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        prepareInvoice();
        // Spread over the whole run (the first before anything is printed),
        // each moment shifted by a part of a page so that the kills land on
        // different steps of a copy.
        const std::uintmax_t killAt =
            kill == 1 ? 0
                      : page.size() * (CopiesPrinted * (kill - 1) / Kills) + page.size() * kill / (Kills + 1);
        ASSERT_TRUE(finish(startPrinting(), killAt, status)) << "the printing hangs";
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) ++killedMidWay;

        // The next start removes the staging copies the kill left and mends a torn append.
        const auto stagingLeft = [this] {
            int found = 0;
            for (const auto& entry : std::filesystem::directory_iterator(dir_))
                found += isStagingFileName(entry.path().filename().string()) ? 1 : 0;
            return found;
        };
        stagingFilesLeft += stagingLeft();
        {
            ScriptedUser starting;
            PosixFileSystem start;
            EXPECT_TRUE(lockBooks(starting, start));
            mendArchiveAtStart(start, clock_);
        }
        EXPECT_EQ(stagingLeft(), 0) << "kill " << kill << ": a staging file is left after a start";
        EXPECT_FALSE(fileExists(ArchiveJournalName)) << "kill " << kill;

        const std::string printed = fileExists(PrinterFileName) ? readFile(PrinterFileName) : "";
        const Repeats pages = repeatsOf(printed, page);
        const std::string archive = readFile(ArchiveFileName);
        ASSERT_EQ(archive.compare(0, archiveBefore.size(), archiveBefore), 0)
            << "kill " << kill << ": old records lost";
        const Repeats records = repeatsOf(archive.substr(archiveBefore.size()), record);

        PosixFileSystem fileSystem;
        MemoryPrinter printer;
        DataFiles check(fileSystem, printer, clock_);
        std::size_t parsed = 0;
        EXPECT_NO_THROW(parsed = readArchiveRecords(check.archive).size()) << "kill " << kill;
        EXPECT_NO_THROW(readLastInvoiceNumber(check)) << "kill " << kill;

        const bool whole =
            pages.matches && records.matches && !records.partFollows && parsed == 2 + records.whole;
        // The record goes to the archive before the page's foot is printed.
        const bool agree =
            records.whole == pages.whole || (records.whole == pages.whole + 1 && pages.partFollows);
        EXPECT_TRUE(whole && agree) << "kill " << kill << " at " << killAt << " bytes: " << records.whole
                                    << " records (part follows: " << records.partFollows << "), "
                                    << pages.whole << " pages (part follows: " << pages.partFollows << ")";
        if (whole && agree) ++survived;

        std::printf("[killed printing] kill %d at %ju bytes%s: %zu records, %zu whole pages%s\n", kill,
                    killAt, killed ? "" : " (already done)", records.whole, pages.whole,
                    pages.partFollows ? " and part of one" : "");
    }
    std::printf(
        "[killed printing] %d copies in %lld ms; %d kills (%d mid-way), %d survived; %d staging files removed "
        "at the next start\n",
        CopiesPrinted, static_cast<long long>(std::chrono::duration_cast<milliseconds>(wholeRun).count()),
        Kills, killedMidWay, survived, stagingFilesLeft);
    EXPECT_EQ(survived, Kills);
    EXPECT_GE(killedMidWay, Kills - 1);
}

TEST_F(KilledPrintingTest, ACopyKilledAtAnyFileOperationLeavesWholeRecordsAfterTheNextStart) {
    std::string page;
    std::string record;
    learnOneCopy(page, record);
    const std::string archiveBefore = standardArchive();
    int kills = 0;
    int torn = 0;
    int kept = 0;
    for (int n = 1;; ++n) {
        prepareInvoice();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            PosixFileSystem real;
            FaultyFileSystem faulty(real);
            faulty.setKilling(true);
            faulty.failAt(n);
            DataFiles files(faulty, printer_, clock_);
            std::string copies;
            user_->type("1");
            try {
                printCopies(*user_, files, context_, copies, *window_);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "call " << n;
            break;
        }
        ++kills;
        const std::string left = readFile(ArchiveFileName);
        const bool tornByTheKill = left.size() > archiveBefore.size() && left != archiveBefore + record;
        {
            ScriptedUser starting;
            PosixFileSystem start;
            EXPECT_TRUE(lockBooks(starting, start));
            mendArchiveAtStart(start, clock_);
        }
        const std::string archive = readFile(ArchiveFileName);
        EXPECT_TRUE(archive == archiveBefore || archive == archiveBefore + record)
            << "killed at call " << n << ": " << archive.size() << " bytes";
        EXPECT_FALSE(fileExists(ArchiveJournalName)) << "killed at call " << n;
        EXPECT_EQ(stagingFilesLeft(), 0) << "killed at call " << n;
        if (tornByTheKill) {
            ++torn;
            EXPECT_EQ(archive, archiveBefore) << "killed at call " << n;
            EXPECT_TRUE(std::filesystem::is_directory(dir_ / BackupDirectoryName)) << "killed at call " << n;
        }
        if (archive == archiveBefore + record) ++kept;
        PosixFileSystem fileSystem;
        MemoryPrinter printer;
        DataFiles check(fileSystem, printer, clock_);
        EXPECT_NO_THROW(readArchiveRecords(check.archive)) << "killed at call " << n;
        EXPECT_NO_THROW(readLastInvoiceNumber(check)) << "killed at call " << n;
    }
    std::printf(
        "[killed printing] one copy killed at each of its %d file operations: %d tore the record, "
        "%d left it whole\n",
        kills, torn, kept);
    EXPECT_GT(torn, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace invoicedesk::testing
