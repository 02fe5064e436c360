/*
 * Drives a progress reporter through a ten-copy print job on a hand-moved clock, checking when its
 * dialog appears, what it shows and how a cancel is answered. Steps go in through goOn and waits
 * within a copy through keepWaiting; either returns false when the work should stop. Each test
 * gets a fresh fixture, so no clock time or cancel carries over.
 */
#include "ui/qt/work_progress_dialog.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "system/monotonic_clock.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using namespace std::chrono_literals;

class WorkProgressDialogTest : public testing::QtFixture<> {
protected:
    // goOn takes the copies already finished, so copy 3 sends 2 and the bar stands at 2 of 10.
    bool step(int copy) {
        const std::string text = "Printing copy " + std::to_string(copy) + " of 10";
        return progress_.goOn({text, copy - 1, 10});
    }
    // Call only once the dialog is up; before that dialog() is null.
    QString shownText() const { return progress_.dialog()->text(); }

    ManualClock clock_;
    // Must stay declared after clock_, since members are built in that order and this one is
    // handed the clock.
    QtWorkProgress progress_{"Printing", nullptr, clock_};
};

TEST_F(WorkProgressDialogTest, NothingIsShownForHalfASecondThenAModalDialogWithTheStepAndABar) {
    EXPECT_TRUE(step(1));
    clock_.advance(499ms);
    EXPECT_TRUE(step(2));
    EXPECT_EQ(progress_.dialog(), nullptr);
    // 499 + 1 = 500 ms: the limit itself already counts as reached.
    clock_.advance(1ms);
    EXPECT_TRUE(step(3));
    WorkProgressDialog* dialog = progress_.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->windowTitle(), "Printing");
    EXPECT_EQ(shownText(), "Printing copy 3 of 10");
    const auto* bar = dialog->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
}

TEST_F(WorkProgressDialogTest, CancelStopsAtTheNextStepAndStaysChosen) {
    // The delay runs from the reporter's construction, so the very first step can show the dialog.
    clock_.advance(1s);
    EXPECT_TRUE(step(1));
    progress_.dialog()->cancelButton()->click();
    EXPECT_FALSE(progress_.dialog()->cancelButton()->isEnabled());
    // A wait in the middle of the copy in hand goes on.
    EXPECT_TRUE(progress_.keepWaiting(false));
    clock_.advance(1s);
    EXPECT_FALSE(step(2));
    EXPECT_FALSE(step(3));
}

TEST_F(WorkProgressDialogTest, EscapeMeansCancel) {
    clock_.advance(1s);
    EXPECT_TRUE(step(1));
    QTest::keyClick(progress_.dialog(), Qt::Key_Escape);
    clock_.advance(1s);
    EXPECT_FALSE(step(2));
    EXPECT_TRUE(progress_.dialog()->isVisible());
}

TEST_F(WorkProgressDialogTest, ASilentPrinterShowsTheDialogAtOnceWithTheWaitingTextAndCancelGivesItUp) {
    EXPECT_TRUE(step(1));
    EXPECT_TRUE(progress_.keepWaiting(false));
    EXPECT_EQ(progress_.dialog(), nullptr);
    // True means the printer is silent, which skips the half-second delay.
    EXPECT_TRUE(progress_.keepWaiting(true));
    ASSERT_NE(progress_.dialog(), nullptr);
    EXPECT_EQ(shownText(), QString::fromUtf8("Waiting for the printer\u2026"));
    // The printer takes again: the step is shown again.
    EXPECT_TRUE(progress_.keepWaiting(false));
    EXPECT_EQ(shownText(), "Printing copy 1 of 10");
    EXPECT_TRUE(progress_.keepWaiting(true));
    progress_.dialog()->cancelButton()->click();
    EXPECT_FALSE(progress_.keepWaiting(true));
}

TEST_F(WorkProgressDialogTest, AStopChosenBeforeThePrinterFellSilentLeavesCancelToGiveItUp) {
    clock_.advance(1s);
    EXPECT_TRUE(step(1));
    progress_.dialog()->cancelButton()->click();
    // The earlier cancel only stops before the next copy; silence enables the button again, and a
    // second click abandons the current one.
    EXPECT_TRUE(progress_.keepWaiting(true));
    EXPECT_TRUE(progress_.dialog()->cancelButton()->isEnabled());
    progress_.dialog()->cancelButton()->click();
    EXPECT_FALSE(progress_.keepWaiting(true));
}

}  // namespace
}  // namespace invoicedesk
