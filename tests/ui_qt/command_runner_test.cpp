/*
 * Runs commands through runCommand and runWindowCommand and checks what is left behind, both when
 * a command returns and when it throws a FileFailure. A failure ends the process, so those tests
 * run in a gtest death-test child: a ModalAnswerer step queued before the command answers the
 * error box, writes what it saw to standard error, and the parent matches that text and the exit
 * code. The tests whose commands return run in the test process itself and look at the memory
 * printer and at files_.failureNotes, the state that commands share through files_.
 */
#include "ui/qt/command_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <utility>
#include <source_location>

#include "support/memory_printer.h"
#include "support/scripted_user.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using testing::ModalAnswerer;

class CommandRunnerTest : public testing::QtFixture<> {
protected:
    // The threadsafe style starts the test binary afresh for the child and runs the test again up
    // to its EXPECT_EXIT, instead of going on in a fork of a process that already has Qt running.
    // The child thus builds its own fixture, and anything placed before EXPECT_EXIT runs in both
    // processes.
    CommandRunnerTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Members are built in the order they are declared, so the printer, file system and clock must
    // stay above files_, which is built from them. The tests send through files_'s commands and
    // then read this same printer_.
    testing::MemoryPrinter printer_;
    PosixFileSystem fileSystem_;
    FixedClock clock_{CalendarDate{1994, 3, 7}};
    DataFiles files_{fileSystem_, printer_, clock_};
};

TEST_F(CommandRunnerTest, AFileFailureShowsTheRuntimeErrorBoxAndEndsTheProgramWithItsCode) {
    // The child process answers the box itself and describes it on standard
    // error, so that the parent can check what the user saw.
    EXPECT_EXIT(
        {
            const testing::ExpectRuntimeErrorBox expected;
            ModalAnswerer answers;
            answers.then([](QWidget& modal) {
                // A failed expectation in the child does not reach the parent's result, so a wrong
                // window is reported by exit code 90, which cannot match the expected failure
                // code.
                auto* box = qobject_cast<QMessageBox*>(&modal);
                if (!box) std::_Exit(90);
                // Enter means OK, also while the details button has the focus.
                int otherDefaults = 0;
                // Qt makes an auto-default button the dialog's default while it has the focus, and
                // Enter would then press it instead of OK. The count of such buttons besides OK
                // must be 0.
                for (QPushButton* button : box->findChildren<QPushButton*>()) {
                    if (button != box->button(QMessageBox::Ok) && button->autoDefault()) ++otherDefaults;
                }
                // Everything must be written before the click on OK, since the process ends after
                // it. In the expected text, icon 3 is QMessageBox::Critical and buttons 1024 is
                // QMessageBox::Ok (0x400) alone.
                std::fprintf(
                    stderr,
                    "box [%s] title [%s] icon %d buttons %d owner %s default %s (others %d) details [%s]\n",
                    box->text().toStdString().c_str(), box->windowTitle().toStdString().c_str(),
                    static_cast<int>(box->icon()), static_cast<int>(box->standardButtons()),
                    box->parentWidget() ? "yes" : "none",
                    box->defaultButton() == box->button(QMessageBox::Ok) ? "OK" : "other", otherDefaults,
                    box->detailedText().toStdString().c_str());
                box->button(QMessageBox::Ok)->click();
            });
            runCommand(files_, [] {
                // The code thrown here appears twice in the outcome: as the 2 in "Runtime error 2"
                // and as the exit code of the child.
                throw FileFailure(failure_code::FileNotFound, "dbase.yyy", "No such file or directory",
                                  std::source_location::current());
            });
            std::_Exit(91);  // never here: the wrapper does not return
        },
        ::testing::ExitedWithCode(failure_code::FileNotFound),
        // \\w stands for a hexadecimal digit: it is there in both of gtest's regex flavours.
        AllOf(ContainsRegex("Runtime error 2 at \\w\\w\\w\\w:\\w\\w\\w\\w\\. \\(dbase\\.yyy: No such file or "
                            "directory\\)"),
              ContainsRegex(
                  "box \\[Runtime error 2 at \\w\\w\\w\\w:\\w\\w\\w\\w\\.\\] title \\[Invoice Desk\\] icon 3 "
                  "buttons 1024 owner none default OK \\(others 0\\) "
                  "details \\[dbase\\.yyy: No such file or directory\\]")));
}

// A window whose paint enters the core, as the invoice window's does.
class PaintingWidget final : public QWidget {
public:
    explicit PaintingWidget(std::function<void()> paint) : paint_(std::move(paint)) { resize(200, 100); }

protected:
    // The command runs inside Qt's paint event, so a failure in it opens the box while the window
    // is still being painted.
    void paintEvent(QPaintEvent*) override { paint_(); }

private:
    std::function<void()> paint_;
};

// A file gone while the window is open: its paint fails. One box; while it is
// up, no repaint and no handler enters the core; OK ends with the code.
TEST_F(CommandRunnerTest, AFailureDuringARepaintShowsOneBoxAndNothingEntersTheCoreWhileItIsUp) {
    // The expected line follows from the counters: the first paint of window adds 1 and throws,
    // the box opens and boxes becomes 1, and the two repaints, the update and the direct
    // runCommand made behind the box must add nothing. That leaves 1 box, 1 paint and 0 handlers.
    EXPECT_EXIT(
        {
            const testing::ExpectRuntimeErrorBox expected;
            int paintsIntoCore = 0;
            int boxes = 0;
            int handlersRun = 0;
            PaintingWidget window([&] {
                // The counter goes up before the throw, so the failing paint itself is counted.
                runCommand(files_, [&] {
                    ++paintsIntoCore;
                    throw FileFailure(failure_code::FileNotFound, "lines.yyy", "No such file or directory",
                                      std::source_location::current());
                });
            });
            PaintingWidget other([&] { runCommand(files_, [&] { ++paintsIntoCore; }); });
            const auto waitFor = [](const std::function<bool()>& done) {
                // Runs the event loop in slices of up to 10 ms until the condition holds or 5
                // seconds have passed. The first use waits until other has really painted, after
                // which the counter goes back to 0 so that the final 1 belongs to window. The last
                // use has a condition that stays false, so it pumps events until the box's OK ends
                // the process or the time runs out and code 91 shows it.
                QElapsedTimer waited;
                waited.start();
                while (!done() && waited.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            };
            other.show();
            waitFor([&] { return paintsIntoCore > 0; });
            paintsIntoCore = 0;
            ModalAnswerer answers;
            answers.then([&](QWidget& modal) {
                ++boxes;
                // The user clicks into the windows behind the box.
                window.repaint();
                // repaint() calls the paint event at once, while update() just queues one, which
                // the processEvents() below delivers. Both ways into a paint are tried, on the
                // failed window and on one that had painted well.
                other.repaint();
                window.update();
                QCoreApplication::processEvents();
                // Stands for a handler started while the box is up: runCommand must return without
                // calling the command.
                runCommand(files_, [&] { ++handlersRun; });
                std::fprintf(stderr, "boxes %d paints into the core %d handlers %d\n", boxes, paintsIntoCore,
                             handlersRun);
                qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)->click();
            });
            // Its first paint fails.
            window.show();
            waitFor([] { return false; });
            std::_Exit(91);  // never here: the wrapper does not return
        },
        ::testing::ExitedWithCode(failure_code::FileNotFound),
        ContainsRegex("boxes 1 paints into the core 1 handlers 0"));
}

TEST_F(CommandRunnerTest, ThePrinterCommandsWordsAndAnArchivedInvoiceAreInTheDetails) {
    // A print that failed at the end of its job, after the invoice was archived.
    EXPECT_EXIT(
        {
            const testing::ExpectRuntimeErrorBox expected;
            ModalAnswerer answers;
            answers.then([](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                if (!box) std::_Exit(90);
                std::fprintf(stderr, "details [%s]\n", box->detailedText().toStdString().c_str());
                box->button(QMessageBox::Ok)->click();
            });
            runCommand(files_, [&] {
                // The note must be set before the throw, because the failure text is made from
                // what failureNotes holds at that moment.
                files_.failureNotes.archivedInvoice = 42;
                // The fourth argument is what the printer command wrote. The box shows it under
                // its own heading, while on standard error the invoice note follows the "status
                // 1)" line directly, without that output between them.
                throw FileFailure(failure_code::DiskWriteError, "|lp", "the command exited with status 1",
                                  "lp: The printer or class does not exist.\n",
                                  std::source_location::current());
            });
            std::_Exit(91);
        },
        ::testing::ExitedWithCode(failure_code::DiskWriteError),
        // Standard error has the note under the line, the box all of it.
        AllOf(ContainsRegex(
                  "status 1\\)\nInvoice 42 was archived and counted; reprint it with Find Invoice\\.\n"),
              ContainsRegex("details \\[\\|lp: the command exited with status 1\n\n"
                            "The printer command wrote:\nlp: The printer or class does not exist\\.\n\n"
                            "Invoice 42 was archived and counted; reprint it with Find Invoice\\.\\]")));
}

// A note that outlived its command would make a later, unrelated failure claim that invoice 42 had
// just been archived.
TEST_F(CommandRunnerTest, ACommandThatEndsWellLeavesNoNoteForTheNext) {
    runCommand(files_, [&] { files_.failureNotes.archivedInvoice = 42; });
    EXPECT_FALSE(files_.failureNotes.archivedInvoice);
}

// Here the box is forced shut instead of being answered with OK, and the program must still end
// with the code. No _Exit follows runCommand: if it returned, the death test would fail because
// its statement did not end the process.
TEST_F(CommandRunnerTest, TheExitStatusIsTheFailureCode) {
    EXPECT_EXIT(
        {
            const testing::ExpectRuntimeErrorBox expected;
            ModalAnswerer answers;
            answers.then([](QWidget& modal) { ModalAnswerer::forceClose(modal); });
            runCommand(files_, [] {
                throw FileFailure(failure_code::InvalidNumericFormat, "aa1.yyy", "not a number",
                                  std::source_location::current());
            });
        },
        ::testing::ExitedWithCode(failure_code::InvalidNumericFormat), "Runtime error 106 at ");
}

// The command sends text but does not end the job itself; jobOpen() turning false and the text
// standing in jobs() show that runCommand did it on return.
TEST_F(CommandRunnerTest, ACommandThatReturnsHasItsPrinterJobEnded) {
    runCommand(files_, [&] { printer_.send("INVOICE\r\n", std::source_location::current()); });
    EXPECT_FALSE(printer_.jobOpen());
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printer_.jobs().front(), "INVOICE\r\n");
}

// Long work takes the user's input between its steps: a repaint that reads a
// file runs as a command inside the print's.
TEST_F(CommandRunnerTest, ACommandRunInsideAnotherLeavesItsPrinterJobAndNotesAlone) {
    runCommand(files_, [&] {
        printer_.send("COPY 1\r\n", std::source_location::current());
        files_.failureNotes.archivedInvoice = 42;
        // The inner command returns while the outer is still printing. Were it to end the job,
        // COPY 1 and COPY 2 would come out as two jobs, and were it to clear the notes, a later
        // failure of the outer command would not mention invoice 42. Both happen when the outer
        // command returns, as the checks after it show.
        runCommand(files_, [] {});
        EXPECT_TRUE(printer_.jobOpen());
        EXPECT_EQ(files_.failureNotes.archivedInvoice, 42);
        printer_.send("COPY 2\r\n", std::source_location::current());
    });
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printer_.jobs().front(), "COPY 1\r\nCOPY 2\r\n");
    EXPECT_FALSE(files_.failureNotes.archivedInvoice);
}

TEST_F(CommandRunnerTest, AWindowHandlerRunsAsItsWindowsCommandAndClosesItsViewOnlyWhenTheModelAsked) {
    testing::ScriptedUser user;
    WindowModel model;
    QWidget view;
    view.show();
    // The model is the user's command window just for the length of the handler: it is &model
    // inside and null again afterwards. The view stays open, as nothing called requestClose().
    runWindowCommand(files_, user, model, view, [&] { EXPECT_EQ(user.commandWindow(), &model); });
    EXPECT_EQ(user.commandWindow(), nullptr);
    EXPECT_TRUE(view.isVisible());
    // The handler merely asks; the view is found closed once runWindowCommand has returned.
    runWindowCommand(files_, user, model, view, [&] { model.requestClose(); });
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace invoicedesk
