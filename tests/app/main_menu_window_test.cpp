/*
 * Drives the real main window through Qt's event loop and checks its About box, picture, buttons,
 * keys and closing. A modal box blocks the code that opens it, so a test queues its answers on a
 * ModalAnswerer first, then acts, then waits until the queue is used up and no modal is left. The
 * first paint opens the About box, so a test that shows the window has to have an answer for it
 * ready. The fixture gives each window test its own window and data directory; the test of the
 * environment variable needs no window.
 */
#include "app/main_menu_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <cstdlib>
#include <memory>

#include "app/menu_picture.h"
#include "app/new_books_note.h"
#include "support/temp_dir.h"
#include "system/printer_device.h"
#include "ui/qt/qt_ui.h"
#include "ui/message_texts.h"
#include "ui/qt/template_dialog.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::ModalAnswerer;

// answerAbout finds the OK button by this control id, not by its caption. The failure text there
// repeats the number, so the two change together.
constexpr int AboutOkId = 2;

// Checks that the modal is the About box and closes it with its OK button.
void answerAbout(QWidget& modal) {
    // The cast gives null for a widget of another class, and the short-circuit below then keeps
    // dialogTemplate() from being called on it.
    auto* about = qobject_cast<TemplateDialog*>(&modal);
    if (!about || about->dialogTemplate().name != "ABOUT") {
        ADD_FAILURE() << "expected the About box, got " << modal.metaObject()->className() << " "
                      << modal.objectName().toStdString();
        // A failed check must still close the modal: the nested loop that opened it returns only
        // then, and the test would hang otherwise.
        ModalAnswerer::forceClose(modal);
        return;
    }
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint) << "the About box has no caption bar";
    // Gathered over the labels, so one label with the name is enough and its place in the box does
    // not matter.
    bool namesTheProgram = false;
    for (const QLabel* label : about->findChildren<QLabel*>()) {
        namesTheProgram = namesTheProgram || label->text().contains("Invoice Desk");
    }
    EXPECT_TRUE(namesTheProgram);
    auto* ok = about->controlAs<QPushButton>(AboutOkId);
    if (!ok) {
        ADD_FAILURE() << "no OK button with id 2";
        ModalAnswerer::forceClose(modal);
        return;
    }
    // Leaves by the box's own button, so the way a user closes it is tested too; forceClose is for
    // the failure paths.
    ok->click();
}

// Runs the event loop until `done` holds, at most a few seconds.
template <typename Condition>
bool waitUntil(Condition done) {
    // Returns true as soon as the condition holds and false after 5000 ms, so callers have to
    // check the result. The condition is evaluated repeatedly and must not change anything.
    return QTest::qWaitFor(done, 5000);
}

// The members are built in the order declared, and each needs those above it: state_ takes a
// reference to the printer port, and window_ takes state_ and ui_. Reordering them would hand out
// references to objects not yet built.
class MainMenuWindowTest : public testing::QtFixture<testing::TempDirTest> {
protected:
    // The window needs the Ui in its constructor and the Ui needs the window, so the second link
    // is made here, in the body, when both exist.
    MainMenuWindowTest() { ui_.setMainWindow(&window_); }

    // Null unless the bar holds exactly one entry, so an added entry fails the test's first
    // assertion instead of having the wrong action triggered.
    QAction* aboutAction() const {
        const QList<QAction*> actions = window_.menuBar()->actions();
        return actions.size() == 1 ? actions.front() : nullptr;
    }

    // Shows the window and answers the About box of its first paint.
    void showAndAnswerFirstAbout(ModalAnswerer& answers) {
        // Queued before show(), because the paint that opens the box may come as soon as events
        // are processed.
        answers.then(answerAbout);
        window_.show();
        // Waits for the box to be gone as well as answered, so the caller starts with no modal
        // open. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return answers.finished() && !QApplication::activeModalWidget(); }));
    }

    std::unique_ptr<PrinterPort> printerPort_ = makePrinterPortFromEnvironment(nullptr, fileSystem_);
    AppState state_{fileSystem_, *printerPort_, clock_};
    QtUi ui_;
    MainMenuWindow window_{state_, ui_};
};

TEST_F(MainMenuWindowTest, TheAboutBoxComesOnceAtTheFirstPaintAndAgainEachTimeFromTheMenu) {
    ASSERT_NE(aboutAction(), nullptr) << "the menu bar holds one item";
    EXPECT_EQ(aboutAction()->text(), "About");
    EXPECT_EQ(aboutAction()->menu(), nullptr) << "About is a command on the bar, not a drop-down";
    EXPECT_EQ(aboutAction()->data().toInt(), main_menu_command::About);
    // Still false although the window is built: the flag is set by the first paint, not by
    // construction.
    EXPECT_FALSE(state_.aboutShown);

    ModalAnswerer answers;
    showAndAnswerFirstAbout(answers);
    EXPECT_TRUE(state_.aboutShown);

    // Later paints draw only the picture.
    window_.repaint();
    window_.resize(700, 520);
    window_.update();
    // Gives a wrongly opened second box time to appear; the count must stay at 1.
    testing::processEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(answers.answered(), 1);

    // One answer for each trigger below. The count runs on from the first box, 1 + 2 = 3, and is
    // read without further waiting, so both boxes must be done when trigger() returns.
    answers.then(answerAbout).then(answerAbout);
    aboutAction()->trigger();
    aboutAction()->trigger();
    EXPECT_EQ(answers.answered(), 3);
}

// On new books the first About box is followed by one information box that
// says where things are; the About command later shows the About box alone.
TEST_F(MainMenuWindowTest, OnNewBooksOneNoteOwnedByTheMainWindowFollowsTheFirstAboutBox) {
    // Has to be in the state before the window is shown, since the note follows the About box of
    // the first paint.
    state_.newBooksNote = newBooksNoteText("/home/ann/InvoiceDesk", "/home/ann/.config/invoice-desk/printer");
    ModalAnswerer answers;
    std::string seen;
    answers.then(answerAbout).then([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box) {
            ADD_FAILURE() << "expected the note, got " << modal.metaObject()->className();
            ModalAnswerer::forceClose(modal);
            return;
        }
        // Title and text are joined so that one comparison below covers both.
        seen = box->windowTitle().toStdString() + ": " + box->text().toStdString();
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->parentWidget(), &window_);
        box->button(QMessageBox::Ok)->click();
    });
    window_.show();
    ASSERT_TRUE(waitUntil([&] { return answers.finished() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(seen,
              "Invoice Desk: New books were made in /home/ann/InvoiceDesk. Enter your company's details with "
              "Setup. Until you choose a printer in /home/ann/.config/invoice-desk/printer, prints go to "
              "LPT1.prn in the books folder.");
    // Only one answer is queued, so a note shown again would not be matched by a step. The total
    // is two boxes at the start and this one, 3.
    answers.then(answerAbout);
    aboutAction()->trigger();
    testing::processEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(answers.answered(), 3);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// Only "1", set by the launcher, asks for the note; the variable is gone
// afterwards, so nothing the program starts inherits it.
TEST(NewBooksNoteTest, TheVariableAsksForTheNoteOnceAndLeavesTheEnvironment) {
    struct Case {
        const char* value;  // null: unset
        bool note;
    };
    // The empty string and null are separate cases: a variable that is set but empty, and one that
    // is not set at all.
    const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) {
            ::setenv(NewBooksEnvironmentVariable, c.value, 1);
        } else {
            ::unsetenv(NewBooksEnvironmentVariable);
        }
        // Reads the variable and removes it in one call, so every case has to set up its own value
        // first.
        const std::string note = takeNewBooksNote("/x/printer");
        EXPECT_EQ(note.empty(), !c.note);
        if (c.note) {
            // The note names the current directory as the books folder, so the expected text is
            // built from it and not from a fixed path.
            EXPECT_EQ(note, newBooksNoteText(std::filesystem::current_path().string(), "/x/printer"));
        }
        // Checked for each case: "0" and the empty value are removed too, though they ask for no
        // note.
        EXPECT_EQ(std::getenv(NewBooksEnvironmentVariable), nullptr);
    }
}

// The window is never shown here, so no About box needs an answer; the button places must already
// be set by its constructor.
TEST_F(MainMenuWindowTest, EachSlotOfThePictureLiesUnderItsButton) {
    const QImage picture = loadMenuPicture();
    ASSERT_EQ(picture.size(), QSize(231, 111));
    EXPECT_LE(picture.colorCount(), 16);

    // Filled with white, which is neither of the colours looked for, so a place the picture does
    // not cover fails the comparisons for equality.
    QImage client(700, 500, QImage::Format_RGB32);
    client.fill(Qt::white);
    QPainter painter(&client);
    paintMenuPicture(painter, picture);
    // Painting has to be finished before the pixels are read.
    painter.end();

    const QRgb darkPurple = qRgb(128, 0, 128);
    const QRgb brightMagenta = qRgb(255, 0, 255);
    // The slot frames its button with a few pixels to spare; a little farther
    // out lies the panel.
    constexpr int SlotMargin = 3;
    constexpr int PanelDistance = 10;
    for (const MainMenuButton& entry : MainMenuButtons) {
        const QPushButton* button = window_.button(entry.id);
        ASSERT_NE(button, nullptr) << entry.id;
        const QRect under = button->geometry();
        // bottom() and right() of a QRect are the last row and column inside it, hence <=. The
        // button's coordinates are used unshifted as coordinates in the painted image.
        for (int y = under.top(); y <= under.bottom(); ++y) {
            for (int x = under.left(); x <= under.right(); ++x) {
                // ASSERT stops at the first wrong pixel; a shifted picture would otherwise report
                // thousands.
                ASSERT_EQ(client.pixel(x, y), darkPurple) << "button " << entry.id << " at " << x << "," << y;
            }
        }
        // Each edge moves outward by the margin. A button from x = 50 to 89 gives a slot ring from
        // 47 to 92 and a panel ring from 40 to 99.
        const QRect slotRing = under.adjusted(-SlotMargin, -SlotMargin, SlotMargin, SlotMargin);
        const QRect panelRing = under.adjusted(-PanelDistance, -PanelDistance, PanelDistance, PanelDistance);
        for (const QPoint corner :
             {slotRing.topLeft(), slotRing.topRight(), slotRing.bottomLeft(), slotRing.bottomRight()}) {
            // Asks only that the panel colour has not begun yet, so any other colour the slot has
            // there will do.
            EXPECT_NE(client.pixel(corner), brightMagenta) << "button " << entry.id << ": slot too small";
        }
        // The middles of the top and bottom edges are tested too, which catches a slot that
        // reaches too far up or down between the corners.
        for (const QPoint corner : {panelRing.topLeft(), panelRing.topRight(), panelRing.bottomLeft(),
                                    panelRing.bottomRight(), QPoint(panelRing.center().x(), panelRing.top()),
                                    QPoint(panelRing.center().x(), panelRing.bottom())}) {
            EXPECT_EQ(client.pixel(corner), brightMagenta) << "button " << entry.id << ": slot too large";
        }
    }
}

TEST_F(MainMenuWindowTest, ButtonsStayPutAndTheKeyboardNeitherCyclesNorPressesTheDefault) {
    ModalAnswerer answers;
    showAndAnswerFirstAbout(answers);

    // Kept in the order of MainMenuButtons, so index i below means the same button in both.
    std::vector<QRect> placed;
    for (const MainMenuButton& entry : MainMenuButtons)
        placed.push_back(window_.button(entry.id)->geometry());
    // One size is small and one large, so a layout that squeezes or spreads the buttons would
    // show.
    for (const QSize size : {QSize(300, 200), QSize(900, 700)}) {
        window_.resize(size);
        testing::processEventsFor(std::chrono::milliseconds(20));
        for (std::size_t i = 0; i < MainMenuButtons.size(); ++i) {
            EXPECT_EQ(window_.button(MainMenuButtons[i].id)->geometry(), placed[i])
                << "window " << size.width();
        }
    }

    QPushButton* invoice = window_.button(main_menu_command::Invoice);
    EXPECT_TRUE(invoice->isDefault());
    for (const MainMenuButton& entry : MainMenuButtons) {
        if (entry.id != main_menu_command::Invoice) {
            EXPECT_FALSE(window_.button(entry.id)->isDefault()) << entry.id;
        }
    }

    int pressed = 0;
    QObject::connect(invoice, &QPushButton::clicked, [&] { ++pressed; });
    window_.activateWindow();
    invoice->setFocus(Qt::MouseFocusReason);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tried.
    QTest::keyClick(invoice, Qt::Key_Return);
    QTest::keyClick(invoice, Qt::Key_Enter);
    QTest::keyClick(invoice, Qt::Key_Tab);
    testing::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(pressed, 0) << "Enter pressed the default button";
    const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // No focus at all, or focus on something other than a push button, also passes; only another
    // button fails.
    EXPECT_TRUE(focused == nullptr || focused == invoice) << "Tab moved the focus to another button";
}

// Without a mouse every command is a key away while the main window is
// active; the tooltip over each place of the picture names its key.
TEST_F(MainMenuWindowTest, EveryCommandHasAKeyThatItsTooltipNames) {
    namespace command = main_menu_command;
    // The empty account number of a cancelled prompt is not on file.
    writeFile("dbase.yyy", "Z9\r\nZed\xFA\xFA\xFA\xFA");
    writeFile("aa22.yyy", "11");
    // Six lines in the order of the setup fields; the second is empty and the fifth is the tax
    // rate.
    writeFile("aa1.yyy", "Desk Co\r\n\r\n1 Main St\r\nCapital City\r\n0.06\r\nThank you");
    ModalAnswerer answers;
    showAndAnswerFirstAbout(answers);
    // The shortcuts work only while their window is active, so sending keys earlier would do
    // nothing.
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

    const struct {
        int id;
        Qt::Key key;
        const char* keyText;
        // Null means that only the shortcut and tooltip are checked and the command is not run in
        // the loop.
        const char* firstModal;  // the title of what the command opens first
        int boxesAfter;          // boxes that follow its cancelled first modal
    } cases[] = {
        {command::Invoice, Qt::Key_N, "Ctrl+N", "Account Number", 1},
        {command::FindInvoice, Qt::Key_F, "Ctrl+F", "Invoice Number", 1},
        {command::Accounts, Qt::Key_A, "Ctrl+A", "Start New Account", 0},
        {command::ProductCode, Qt::Key_K, "Ctrl+K", "New Product Code", 0},
        {command::Setup, Qt::Key_E, "Ctrl+E", "INVOICE  SETUP", 0},
        {command::Report, Qt::Key_R, "Ctrl+R", nullptr, 0},
        {command::Delete, Qt::Key_D, "Ctrl+D", nullptr, 0},
        {command::Close, Qt::Key_Q, "Ctrl+Q", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyText);
        QPushButton* button = window_.button(c.id);
        EXPECT_EQ(button->shortcut(), QKeySequence(c.key | Qt::ControlModifier));
        EXPECT_TRUE(button->toolTip().contains(c.keyText)) << button->toolTip().toStdString();
        EXPECT_TRUE(button->toolTip().contains(button->text()));
        if (!c.firstModal) continue;
        std::string seen;
        // For Invoice this step records the title and closes the prompt, and the loop below adds
        // one more step for the box that follows.
        answers.then([&seen](QWidget& modal) {
            seen = modal.windowTitle().toStdString();
            ModalAnswerer::forceClose(modal);
        });
        for (int i = 0; i < c.boxesAfter; ++i) answers.then(ModalAnswerer::forceClose);
        // Sent to the window and not to the button, so it is the shortcut that has to find the
        // command.
        QTest::keyClick(&window_, c.key, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return answers.finished() && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(seen, c.firstModal);
        // The modal took the activation away; without getting it back, the next case's key could
        // be lost.
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // Close comes last and outside the loop because it ends the window the other cases need.
    bool closed = false;
    QObject::connect(&window_, &MainMenuWindow::closed, [&] { closed = true; });
    QTest::keyClick(&window_, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(MainMenuWindowTest, StartPaintingTheAboutBoxAndCloseTouchNoFile) {
    ModalAnswerer answers;
    showAndAnswerFirstAbout(answers);
    answers.then(answerAbout);
    aboutAction()->trigger();
    window_.repaint();
    // Must hold here, or the later check that closing releases the picture would prove nothing.
    EXPECT_TRUE(window_.pictureLoaded());

    bool closed = false;
    QObject::connect(&window_, &MainMenuWindow::closed, [&] { closed = true; });
    window_.button(main_menu_command::Close)->click();
    // Read right after the click without running the event loop, so the signal has to be emitted
    // before click() returns.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(window_.pictureLoaded()) << "the picture is released on close";

    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "a file appeared in the data directory";
}

TEST_F(MainMenuWindowTest, ClosingFromTheSystemMenuEndsTheRunToo) {
    ModalAnswerer answers;
    showAndAnswerFirstAbout(answers);
    bool closed = false;
    QObject::connect(&window_, &MainMenuWindow::closed, [&] { closed = true; });
    // close() goes through the window's close event, as a close from the window's frame does, and
    // returns true only if the event was accepted. The Close button is not involved.
    EXPECT_TRUE(window_.close());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace invoicedesk
