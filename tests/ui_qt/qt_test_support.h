#pragma once

// Helpers of the Qt tests (header only, shared by tests/ui_qt and tests/app).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace invoicedesk::testing {

// Whether the test in hand expects the run-time error box (ExpectRuntimeErrorBox).
inline bool& runtimeErrorBoxExpected() {
    static bool expected = false;
    return expected;
}

// Held by a test that means its command to meet a FileFailure and answers
// the run-time error box itself.
class ExpectRuntimeErrorBox {
public:
    ExpectRuntimeErrorBox() : before_(runtimeErrorBoxExpected()) { runtimeErrorBoxExpected() = true; }
    ~ExpectRuntimeErrorBox() { runtimeErrorBoxExpected() = before_; }
    ExpectRuntimeErrorBox(const ExpectRuntimeErrorBox&) = delete;
    ExpectRuntimeErrorBox& operator=(const ExpectRuntimeErrorBox&) = delete;

private:
    bool before_;
};

// A run-time error box in front that no test expects: the command under test
// met a FileFailure. Once the box is closed the program ends, so nothing is
// gained by waiting for the test's time to run out: the test fails at once,
// naming the failure (the box's text and details), and the test program ends
// with a failure.
inline void failAtUnexpectedRuntimeErrorBox(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || runtimeErrorBoxExpected() || !box->text().startsWith("Runtime error")) return;
    ADD_FAILURE() << "the command met a file failure: " << box->text().toStdString() << " ("
                  << box->detailedText().toStdString() << ")";
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// The program's own windows that are open now: its top-level widgets
// without an owner (an owned one goes with its owner). Qt's own top-level
// widgets (tooltips and the like) are left out.
inline std::vector<QPointer<QWidget>> programWindows() {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget() && QString(widget->metaObject()->className()).startsWith("invoicedesk::"))
            windows.emplace_back(widget);
    }
    return windows;
}

// Deletes the program's windows that are open now, but for `kept`.
inline void deleteProgramWindows(const std::vector<QPointer<QWidget>>& kept = {}) {
    for (const QPointer<QWidget>& window : programWindows()) {
        const bool keep = std::any_of(kept.begin(), kept.end(),
                                      [&](const QPointer<QWidget>& held) { return held == window; });
        // One deleted before may have taken this one with it.
        if (!keep && window) delete window.data();
    }
}

// After every test, the program's windows still open are deleted: the
// backstop for a test without a QtFixture, whose objects are gone by now.
class LeftWindowsRemover final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { deleteProgramWindows(); }
};

// The one application object of a test program, made on first use; every Qt
// test gets it from here (a second QApplication in one process breaks the
// first one's platform state). It is never destroyed: Qt objects outlive the
// tests' statics otherwise.
inline QApplication& testApplication() {
    static QApplication* application = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "invoicedesk-qt-tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        // Watches for the run-time error box in every Qt test, also where no
        // ModalAnswerer is running.
        auto* watch = new QTimer(made);
        QObject::connect(watch, &QTimer::timeout,
                         [] { failAtUnexpectedRuntimeErrorBox(QApplication::activeModalWidget()); });
        watch->start(20);
        ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindowsRemover);
        return made;
    }();
    return *application;
}

// The fixture of a Qt test (`Base` the fixture it adds to). A test that
// stops at a failed assertion may leave a window open, and a window refers
// to what the fixture holds (the AppState, the files, the scripted user):
// after the test, while the fixture's members are still there, the windows
// it opened are deleted (their destructors tell their models), so that none
// takes events in the tests after it. The windows the fixture itself holds,
// made before the test, are its own to delete.
template <typename Base = ::testing::Test>
class QtFixture : public Base {
protected:
    QtFixture() { testApplication(); }

    void SetUp() override {
        Base::SetUp();
        before_ = programWindows();
    }
    void TearDown() override {
        deleteProgramWindows(before_);
        Base::TearDown();
    }

private:
    std::vector<QPointer<QWidget>> before_;
};

// Answers the modal dialogs and boxes that the code under test opens, one
// step for each modal widget in the order in which they come to the front.
// It polls QApplication::activeModalWidget(); a step runs (queued, so that a
// step may open a nested modal) when a modal widget other than the one last
// answered is in front. A step must close its modal or open another.
//
// A failed expectation inside a step leaves the step only, so the answerer
// itself ends what is left open: a modal still in front `deadline` after its
// step, a modal that no step is left for, and nothing in front for
// `deadline` while steps wait, each fail the test and close the modal, so no
// test hangs in a nested loop.
class ModalAnswerer {
public:
    using Step = std::function<void(QWidget& modal)>;

    explicit ModalAnswerer(std::chrono::milliseconds deadline = std::chrono::milliseconds(5000))
        : deadline_(deadline) {
        testApplication();
        timer_.setInterval(PollInterval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
        sinceProgress_.start();
    }

    ~ModalAnswerer() {
        timer_.stop();
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal step(s) were never answered";
    }

    ModalAnswerer& then(Step step) {
        steps_.push_back(std::move(step));
        sinceProgress_.restart();
        return *this;
    }

    bool finished() const { return steps_.empty(); }
    int answered() const { return answered_; }

    // Closes a modal whatever it is.
    static void forceClose(QWidget& modal) {
        if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal.close();
        }
    }

private:
    static constexpr int PollInterval = 10;

    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        failAtUnexpectedRuntimeErrorBox(modal);
        const bool overdue = sinceProgress_.elapsed() > deadline_.count();
        if (modal && modal == last_.data()) {
            if (overdue) {
                ADD_FAILURE() << "modal \"" << modal->windowTitle().toStdString() << "\" ("
                              << modal->metaObject()->className() << ") left open by its step";
                last_ = nullptr;
                forceClose(*modal);
            }
            return;
        }
        if (!modal) {
            last_ = nullptr;
            if (!steps_.empty() && overdue) {
                ADD_FAILURE() << "no modal came up for the " << steps_.size() << " step(s) left";
                steps_.clear();
            }
            return;
        }
        last_ = modal;
        sinceProgress_.restart();
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected modal \"" << modal->windowTitle().toStdString() << "\" ("
                          << modal->metaObject()->className() << ")";
            QTimer::singleShot(0, modal, [modal] { forceClose(*modal); });
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        ++answered_;
        // Run from a posted call, not from the poll: a step that opens a
        // nested modal blocks in it, and a timer does not fire again while
        // its own slot runs. The call is the answerer's: it is dropped if the
        // answerer ends first, so no step outlives the test that made it.
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, &stepContext_, [target, step = std::move(step)] {
            if (target) step(*target);
        });
    }

    std::chrono::milliseconds deadline_;
    std::deque<Step> steps_;
    QObject stepContext_;
    QTimer timer_;
    QElapsedTimer sinceProgress_;
    QPointer<QWidget> last_;
    int answered_ = 0;
};

// A step for a modal of type `Modal` (a QDialog or QMessageBox subclass): any
// other modal in front fails the test and is closed.
template <typename Modal, typename Act>
ModalAnswerer::Step expectModal(Act act) {
    return [act = std::move(act)](QWidget& modal) {
        auto* expected = qobject_cast<Modal*>(&modal);
        if (!expected) {
            ADD_FAILURE() << "expected a " << Modal::staticMetaObject.className() << ", got \""
                          << modal.windowTitle().toStdString() << "\" (" << modal.metaObject()->className()
                          << ")";
            ModalAnswerer::forceClose(modal);
            return;
        }
        act(*expected);
    };
}

// Types `text` into `widget` one key press at a time, as the keyboard would
// (QTest's key clicks know ASCII only).
inline void typeText(QWidget* widget, const QString& text) {
    for (char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

// Processes events for `duration` (for checks that nothing comes up).
inline void processEventsFor(std::chrono::milliseconds duration) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < duration.count()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace invoicedesk::testing
