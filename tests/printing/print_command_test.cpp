#include "printing/print_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "invoice_page_layout.h"
#include "support/scripted_user.h"
#include "support/slow_device.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/printer_device.h"

namespace invoicedesk::testing {
namespace {

using namespace invoice_layout;

class PrintCommandTest : public TempDirTest {
protected:
    PrintCommandTest() {
        for (const auto& [name, content] : standardFiles()) writeFile(name, content);
        fillStandardInvoice(invoice_);
    }

    void print() { printCopies(user_, files_, invoice_, copiesText_, window_); }

    // The item area is 25 lines, so two items are followed by 23 line feeds. The foot adds up as
    // 15.50 + 0.83 + 4.00 = 20.33.
    static std::string page() {
        return companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) + BoltLine +
               LabourLine + std::string(23, '\n') + foot("    15.50", "     0.83", "     4.00", "    20.33");
    }
    // An item that has another after it ends with two RecordMarks and a line break; the last ends
    // with EndMark and the grand total. No line break follows the total, so records of several
    // copies stand directly one after another.
    static std::string archivedRecord() {
        return record(HeaderLine2, ArchivedBolt + RM + RM + "\r\n" + ArchivedLabour + EM + "20.33");
    }
    static std::string repeated(const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i) all += text;
        return all;
    }

    ScriptedUser user_;
    InvoiceContext invoice_;
    // Handed to printCopies by reference: it is the prompt's initial text and takes the new
    // answer.
    std::string copiesText_;
    WindowModel window_;
};

TEST_F(PrintCommandTest, TwoCopiesPrintTwoIdenticalPagesAndRecordsThenCloseTheWindow) {
    user_.type("2");
    print();

    ASSERT_EQ(user_.shown().size(), 1u);
    const ScriptedUser::Shown& prompt = user_.shown()[0];
    EXPECT_EQ(prompt.kind, ScriptedUser::Shown::Kind::Prompt);
    EXPECT_EQ(prompt.caption, "Printing");
    EXPECT_EQ(prompt.text, "Print how many copies ?");
    EXPECT_EQ(prompt.initialText, "");
    EXPECT_EQ(prompt.capacity, 11u);

    EXPECT_EQ(printer_.bytes(), page() + page());
    EXPECT_EQ(readFile("aa22.yyy"), "11" + archivedRecord() + archivedRecord());
    // Two copies raise the counter once, from 41 to 42, because both records carry the same
    // invoice number.
    EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    EXPECT_TRUE(window_.closeRequested());
}

// Cancel is the user's no, whatever the prompt holds: printing the copies of
// the last answer would spend paper and an invoice number against it.
TEST_F(PrintCommandTest, NextPromptStartsWithTheLastAnswerAndCancelPrintsNothing) {
    user_.type("2");
    print();
    printer_.clear();
    invoice_.invoiceNumber = 43;
    WindowModel nextWindow;
    user_.cancelPrompt();
    const std::size_t from = user_.shown().size();
    printCopies(user_, files_, invoice_, copiesText_, nextWindow);
    ASSERT_EQ(user_.shown().size(), from + 1) << "Cancel shows no box";
    EXPECT_EQ(user_.shown().back().initialText, "2");
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_FALSE(printer_.jobOpen());
    EXPECT_EQ(readFile("aa22.yyy"), "11" + repeated(archivedRecord(), 2));
    EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    EXPECT_EQ(copiesText_, "2");
    EXPECT_FALSE(nextWindow.closeRequested());
    EXPECT_EQ(user_.stepCalls(), 2) << "no work started for the cancelled print";
}

TEST_F(PrintCommandTest, AnswersThatAreNumbersOfCopiesAsToNumberReadsThem) {
    struct Case {
        const char* rule;
        const char* answer;
        int copies;
    };
    for (const Case& c : {Case{"leading blanks are skipped", " 3", 3}, Case{"2.0 is two", "2.0", 2},
                          Case{"an exponent counts", "1E1", 10}}) {
        SCOPED_TRACE(c.rule);
        // A print leaves the archive read-only, so the file is removed before the fresh "11" is
        // written. The counter is not reset; the records still match, because their number comes
        // from invoice_.
        std::filesystem::remove("aa22.yyy");
        writeFile("aa22.yyy", "11");
        printer_.clear();
        WindowModel window;
        user_.type(c.answer);
        printCopies(user_, files_, invoice_, copiesText_, window);
        EXPECT_EQ(printer_.bytes(), repeated(page(), c.copies));
        EXPECT_EQ(readFile("aa22.yyy"), "11" + repeated(archivedRecord(), c.copies));
        EXPECT_TRUE(window.closeRequested());
    }
}

TEST_F(PrintCommandTest, AnswerThatIsNotAWholeNumberOfCopiesPrintsNothingAndKeepsTheWindowOpen) {
    // A trailing blank is refused although a leading one is accepted. 32768 is one above the
    // limit, and -65535 would turn into 1 if it were cut to 16 bits.
    for (const char* answer : {"0", "", "two", "3 ", "-1", "1.5", "32768", "-65535"}) {
        SCOPED_TRACE(std::string("answer \"") + answer + "\"");
        ScriptedUser user;
        WindowModel window;
        user.type(answer);
        printCopies(user, files_, invoice_, copiesText_, window);
        // Stops here unless there is a prompt and a box, since the next line reads the second
        // entry.
        ASSERT_EQ(user.shown().size(), 2u);
        const ScriptedUser::Shown& box = user.shown()[1];
        EXPECT_EQ(box.kind, ScriptedUser::Shown::Kind::MessageBox);
        EXPECT_EQ(box.text, "Nothing was printed: give a whole number of copies from 1 to 32767.");
        EXPECT_EQ(box.caption, "Printing");
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_FALSE(window.closeRequested());
        // A refused answer is kept as well, so the next prompt starts with it.
        EXPECT_EQ(copiesText_, answer);
    }
    // Checked once after the loop: a byte or record from one of the eight answers would still be
    // there.
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_FALSE(printer_.jobOpen());
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(readFile("aa23.yyy"), "41\r\n");
}

TEST_F(PrintCommandTest, CancelAtTheFirstPrintOfARunPrintsNothing) {
    user_.cancelPrompt();
    print();
    EXPECT_EQ(user_.shown().size(), 1u) << "Cancel shows no box";
    EXPECT_EQ(copiesText_, "");
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_FALSE(window_.closeRequested());
}

// A printer that takes `budget` bytes and fails at the next send.
class FillingPrinter final : public PrinterPort {
public:
    explicit FillingPrinter(std::size_t budget) : budget_(budget) {}
    void send(std::string_view bytes, const std::source_location& location) override {
        // A send is taken whole or not at all: one that is larger than the rest of the budget
        // throws and leaves the budget unchanged.
        if (bytes.size() > budget_)
            throw FileFailure(failure_code::DiskWriteError, "|lp", "write: Broken pipe", location);
        budget_ -= bytes.size();
    }
    void endJob(const std::source_location&) override {}

private:
    std::size_t budget_;
};

TEST_F(PrintCommandTest, AFailureAfterAWholeCopyLeavesANoteThatTheInvoiceWasArchived) {
    // The budgets sit at the borders of a page: 0 refuses the first bytes, one byte less than a
    // page fails in the foot when the record is already written, and exactly one page fails at the
    // start of copy two.
    const struct {
        const char* rule;
        std::size_t printerBudget;
        std::optional<std::int32_t> archivedInvoice;
    } cases[] = {
        {"the first copy fails: nothing archived to tell of", 0, std::nullopt},
        {"the first copy's foot fails: that copy is archived and counted", page().size() - 1, 42},
        {"the second copy fails: the first is archived and counted", page().size(), 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::filesystem::remove("aa22.yyy");
        writeFile("aa22.yyy", "11");
        FillingPrinter printer(c.printerBudget);
        // A new DataFiles for each case, so a note left by the case before cannot satisfy the
        // check.
        DataFiles files{fileSystem_, printer, clock_};
        user_.type("2");
        EXPECT_THROW(printCopies(user_, files, invoice_, copiesText_, window_), FileFailure);
        EXPECT_EQ(files.failureNotes.archivedInvoice, c.archivedInvoice);
    }
    // The note stays for the end of the job, which may fail too.
    user_.type("1");
    print();
    EXPECT_EQ(files_.failureNotes.archivedInvoice, 42);
}

// The copies are long work: the user is told of each copy before it starts,
// and a stop chosen there ends the print after the copy in hand.
TEST_F(PrintCommandTest, AStopAfterCopyThreeOfTenLeavesThreeWholeCopiesAndTheCounterAtTheNumber) {
    user_.type("10");
    user_.stopAtStep(4);
    print();

    EXPECT_EQ(printer_.bytes(), repeated(page(), 3));
    EXPECT_EQ(readFile("aa22.yyy"), "11" + repeated(archivedRecord(), 3));
    EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    // The job has ended and the window closes as after the last copy.
    EXPECT_EQ(printer_.jobs().size(), 1u);
    EXPECT_FALSE(printer_.jobOpen());
    EXPECT_TRUE(window_.closeRequested());
    // The user is told what the stop left printed.
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Printing: Printed 3 of 10 copies of invoice 42; "
                                                         "each printed copy is archived."});
    EXPECT_EQ(user_.shown().back().icon, MessageIcon::Information);

    using Kind = ScriptedUser::ProgressCall::Kind;
    const auto& calls = user_.progressCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls.front().kind, Kind::Start);
    EXPECT_EQ(calls.front().caption, "Printing");
    for (int copy = 1; copy <= 4; ++copy) {
        const auto& step = calls[static_cast<std::size_t>(copy)];
        EXPECT_EQ(step.kind, Kind::Step);
        EXPECT_EQ(step.text, "Printing copy " + std::to_string(copy) + " of 10");
        EXPECT_EQ(step.done, copy - 1);
        EXPECT_EQ(step.total, 10);
    }
    EXPECT_EQ(calls.back().kind, Kind::End);
}

TEST_F(PrintCommandTest, AStopAtTheFirstCopyPrintsNothingAndClosesTheWindow) {
    user_.type("5");
    user_.stopAtStep(1);
    print();
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    // A stop chosen by the user ends the command and closes the window, whereas a refused answer
    // keeps it open.
    EXPECT_TRUE(window_.closeRequested());
}

// A device that takes the first copy and a little of the second, then
// nothing: after 10 s on the test clock the user is told, and gives it up.
TEST_F(PrintCommandTest, APrinterGivenUpWhileItTakesNothingEndsAs101WithTheWholeCopiesKept) {
    // The device and its port share this clock, while the data files keep clock_.
    ManualClock clock;
    SlowDevice device(clock);
    device.busyFor = 0ms;
    device.takeAtOnce = 4096;
    // One page and 10 bytes more, so the stall falls inside the second copy, after the first is
    // archived.
    device.takesAtMost = page().size() + 10;
    const auto port = makePrinterPortFromEnvironment("/dev/usb/lp0", device, clock);
    DataFiles files(fileSystem_, *port, clock_);
    user_.type("3");
    user_.giveUpWhenSilent();

    // Keeps a copy of the exception, so that the checks can run after the catch and a print
    // without failure is noticed.
    std::optional<FileFailure> failure;
    try {
        printCopies(user_, files, invoice_, copiesText_, window_);
    } catch (const FileFailure& thrown) {
        failure = thrown;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    EXPECT_EQ(device.taken, page() + page().substr(0, 10));
    EXPECT_TRUE(device.closed);
    // As a failing printer leaves them: the first copy archived and counted,
    // and the note that says so.
    EXPECT_EQ(readFile("aa22.yyy"), "11" + archivedRecord());
    EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    EXPECT_EQ(files.failureNotes.archivedInvoice, 42);
    EXPECT_TRUE(user_.anySilentWait());
    // The progress display is ended on the way out of a failure too.
    EXPECT_EQ(user_.progressCalls().back().kind, ScriptedUser::ProgressCall::Kind::End);
    EXPECT_FALSE(window_.closeRequested());
}

// A FIFO as the printer, and nothing reading it: the print waits for it to
// open in real slices (on a test clock that each wait moves on by a second),
// says "Waiting for the printer..." once it has waited 10 s, and the user's
// Cancel ends it as a failed write, before anything is archived.
TEST_F(PrintCommandTest, AFifoThatNoOneReadsIsWaitedForAndItsCancelEndsAs101WithNothingArchived) {
    using namespace std::chrono_literals;
    ASSERT_EQ(::mkfifo("printer.fifo", 0600), 0);
    ManualClock clock;
    const auto port = makePrinterPortFromEnvironment((dir_ / "printer.fifo").c_str(), fileSystem_, clock);
    DataFiles files(fileSystem_, *port, clock_);
    user_.type("1");
    user_.moveClockOnEachWait(clock, 1s);
    user_.giveUpWhenSilent();

    const auto started = std::chrono::steady_clock::now();
    std::optional<FileFailure> failure;
    try {
        printCopies(user_, files, invoice_, copiesText_, window_);
    } catch (const FileFailure& thrown) {
        failure = thrown;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Ten waits of a second say nothing; the next, 10 s on, the text.
    std::vector<std::string> waits;
    for (const auto& call : user_.progressCalls())
        if (call.kind == ScriptedUser::ProgressCall::Kind::Wait) waits.push_back(call.text);
    ASSERT_EQ(waits.size(), 11u);
    EXPECT_EQ(waits.back(), PrinterWaitingText);
    waits.pop_back();
    for (const std::string& text : waits) EXPECT_EQ(text, "");
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(readFile("aa23.yyy"), "41\r\n");
    EXPECT_FALSE(files.failureNotes.archivedInvoice);
    EXPECT_FALSE(window_.closeRequested());
}

}  // namespace
}  // namespace invoicedesk::testing
