/*
 * Checks the window that shows a found invoice: its fixed layout and scrolling, its texts, and its
 * Close and Print commands. The fixture writes an archive, lets a scripted user search it for
 * invoice 7 and takes the model of the window that search opened. Tests of the layout build the
 * view directly, while tests of owner and prompts open it through QtUi over a main window. Modal
 * prompts are answered by a ModalAnswerer that has to be loaded before the command starts.
 */
#include "app/invoice_view_window.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "app/window_texts.h"
#include "lookup/find_invoice.h"
#include "support/file_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "ui/qt/prompt_dialog.h"
#include "ui/qt/qt_ui.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk::testing {
namespace {

// Invoice 7: two items, shipping 4.00, grand total 20.33.
std::string archiveWithSeven() {
    // Nine fields, the second one empty, each closed by its own FE; the number 7 that follows
    // therefore begins a new field.
    std::string header2;
    for (const char* field :
         {"Bob's Garage", "", "12 Oak Road", "Salem, OR", "3/7/1994", "3/1/1994", "PO-77", "Net 30", "Sue"}) {
        header2 += std::string(field) + FE;
    }
    // The amounts agree with the total: 10.00 + 5.50 + 0.83 + 4.00 = 20.33. The shipping of 4.00
    // stands in both items but counts once.
    return "11" + CrLf + RM + "200" + FE + "7" + CrLf + header2 + "7" + CrLf + " 2 ABC" + FE + "Widget" + FE +
           "5.00 10.00 0.83 4.00 " + RM + RM + CrLf + " 12 BOLT" + FE + "Hex bolt" + FE +
           "0.46 5.50 0.00 4.00 " + EM + "20.33";
}

class InvoiceViewWindowTest : public QtFixture<TempDirTest> {
protected:
    // Both files must be in place before the search, and the "7" must be queued before findInvoice
    // asks for it. The cast gives null for another kind of window, which is why the tests start by
    // checking model_.
    InvoiceViewWindowTest() {
        writeFile("aa1.yyy",
                  "Acme Supply\r\nPO Box 12\r\n1 Main St\r\nSpringfield, IL\r\n0.0825\r\nThank you");
        writeFile("aa22.yyy", archiveWithSeven());
        ScriptedUser user;
        user.type("7");
        findInvoice(user, state_.files, state_.invoice);
        model_ = std::dynamic_pointer_cast<InvoiceViewModel>(user.openedWindows().at(0));
    }

    // Finds a label by the exact place of its top left corner in its parent, so a label moved by
    // one pixel is not found. Returns null then, and callers check for it.
    QLabel* labelAt(QWidget& canvas, int x, int y) {
        for (QLabel* label : canvas.findChildren<QLabel*>()) {
            if (label->geometry().topLeft() == QPoint(x, y)) return label;
        }
        return nullptr;
    }

    // Opens the view of the found invoice as the program does, owned by
    // `mainWindow`.
    QPointer<InvoiceViewWindow> openOver(QWidget& mainWindow) {
        // The main window and the factory are both set before openWindow(), which needs them to
        // create the view and give it its owner.
        ui_.setMainWindow(&mainWindow);
        ui_.setViewFactory([this](const std::shared_ptr<WindowModel>&, QWidget* owner) -> QWidget* {
            // The view is a child of owner, so no smart pointer holds it; the QPointer returned to
            // the test turns null when the view is destroyed.
            return new InvoiceViewWindow(model_, state_, ui_, owner);
        });
        ui_.openWindow(model_);
        return qobject_cast<InvoiceViewWindow*>(ui_.viewOf(*model_));
    }

    // Shared by the search in the constructor and the views: a print command leaves the copies
    // typed in copiesText.
    AppState state_{fileSystem_, printer_, clock_};
    QtUi ui_;
    std::shared_ptr<InvoiceViewModel> model_;
};

TEST_F(InvoiceViewWindowTest, TheWindowIsAFixedScrolledWindowWithTheModelsTexts) {
    ASSERT_NE(model_, nullptr);
    InvoiceViewWindow window(model_, state_, ui_, nullptr);
    EXPECT_EQ(window.windowTitle(), "Find Invoice");
    EXPECT_EQ(window.size(), QSize(640, 480));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowSystemMenuHint);

    QScrollBar* bar = window.scroller()->verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 400);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 100);
    EXPECT_EQ(window.scroller()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    EXPECT_EQ(window.closeButton()->geometry(), QRect(280, 10, 100, 20));
    EXPECT_EQ(window.printButton()->geometry(), QRect(280, 35, 100, 20));
    EXPECT_FALSE(window.printButton()->isDefault());
    // The archive holds " 2 ABC" for this item; the quantity is taken off and the space before the
    // code remains.
    QLabel* code = labelAt(*window.canvas(), 35, 287);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), " ABC");
    ASSERT_NE(labelAt(*window.canvas(), 320, 175), nullptr);
    EXPECT_EQ(labelAt(*window.canvas(), 320, 175)->text(), "20.33");
    int frames = 0;
    // QLabel is itself a QFrame, so the labels come back from this search too and have to be left
    // out of the count.
    for (QFrame* frame : window.canvas()->findChildren<QFrame*>()) {
        if (!qobject_cast<QLabel*>(frame) && frame->frameShape() == QFrame::Box) ++frames;
    }
    EXPECT_EQ(frames, 2);

    // One unit of the scroll bar moves the texts 15 pixels.
    bar->setValue(10);
    EXPECT_EQ(window.canvas()->pos(), QPoint(0, -150));
}

TEST_F(InvoiceViewWindowTest, CloseDestroysTheWindow) {
    ASSERT_NE(model_, nullptr);
    QPointer<InvoiceViewWindow> window = new InvoiceViewWindow(model_, state_, ui_, nullptr);
    // Set here because this window is created directly and not through openWindow().
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->closeButton()->click();
    // The deletion happens in the event loop, after the click has returned.
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(window.isNull());
}

TEST_F(InvoiceViewWindowTest, PrintAsksForCopiesInAPromptOfTheWindowReprintsAndCloses) {
    ASSERT_NE(model_, nullptr);
    QWidget mainWindow;
    mainWindow.show();
    QPointer<InvoiceViewWindow> window = openOver(mainWindow);
    ASSERT_FALSE(window.isNull());
    // Kept for comparison only: the window is gone when the owner is checked, so this pointer must
    // not be dereferenced.
    const QWidget* const view = window.data();
    // With the main window active, a prompt that simply took the active window as its owner would
    // fail the check below.
    mainWindow.activateWindow();
    std::string caption;
    QWidget* owner = nullptr;
    ModalAnswerer answerer;
    // Loaded before the click, because the modal prompt waits for an answer that the lines after
    // the click could not give in time.
    answerer.then([&caption, &owner](QWidget& modal) {
        auto* prompt = qobject_cast<PromptDialog*>(&modal);
        // Inside the lambda a failed ASSERT leaves only the lambda; the test itself goes on.
        ASSERT_NE(prompt, nullptr);
        caption = prompt->windowTitle().toStdString();
        owner = prompt->parentWidget();
        prompt->entry()->setText("2");
        prompt->okButton()->click();
    });
    window->printButton()->click();
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(caption, "Printing");
    EXPECT_EQ(owner, view) << "the prompt belongs to the view window";
    EXPECT_EQ(state_.copiesText, "2");
    ASSERT_EQ(printer_.jobs().size(), 1u);  // the job ended with the command
    const std::string& job = printer_.jobs()[0];
    // Two copies make one job of two equal halves, so its length has to be even.
    EXPECT_EQ(job.size() % 2, 0u);
    EXPECT_EQ(job.substr(0, job.size() / 2), job.substr(job.size() / 2));
    // The job ends with a form feed and a line break.
    EXPECT_EQ(job.substr(job.size() - 3), "\x0c\r\n");
    EXPECT_TRUE(window.isNull());
}

// The buyer's lines end before the totals box, in an ellipsis with the whole
// line in a tooltip; a total of a billion shows every digit.
TEST_F(InvoiceViewWindowTest, LongTextsEndBeforeTheTotalsBoxAndTotalsShowWhole) {
    std::string archive = archiveWithSeven();
    const std::string name = "Bob's Garage and Marine Engine Repairs of Salem";
    // 12 is the length of "Bob's Garage" and 5 that of "20.33"; both replacements lengthen the
    // text.
    archive.replace(archive.find("Bob's Garage"), 12, name);
    archive.replace(archive.find("20.33"), 5, "1234567890.12");
    // Replaces the fixture's archive. model_ still holds the old invoice, so the search is made
    // again with a new scripted user.
    writeFile("aa22.yyy", archive);
    ScriptedUser user;
    user.type("7");
    findInvoice(user, state_.files, state_.invoice);
    auto model = std::dynamic_pointer_cast<InvoiceViewModel>(user.openedWindows().at(0));
    ASSERT_NE(model, nullptr);
    InvoiceViewWindow window(model, state_, ui_, nullptr);

    QLabel* buyer = labelAt(*window.canvas(), 5, 130);
    ASSERT_NE(buyer, nullptr);
    EXPECT_TRUE(buyer->text().endsWith(QChar(0x2026))) << buyer->text().toStdString();
    EXPECT_LT(buyer->geometry().right(), 200) << "it never runs through the totals box";
    auto* tips = window.canvas()->findChild<TextTips*>();
    ASSERT_NE(tips, nullptr);
    // The point lies 5 pixels inside the label that starts at (5, 130).
    EXPECT_EQ(tips->tipAt(QPoint(10, 135)), QString::fromStdString(name));

    QLabel* total = labelAt(*window.canvas(), 320, 175);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), "1234567890.12");
    // A label at least as wide as its size hint clips none of its text.
    EXPECT_GE(total->width(), total->sizeHint().width());
}

// The view stays above the main window, and Ctrl+P is its PRINT; Cancel in
// the copies prompt prints nothing and the view stays open.
TEST_F(InvoiceViewWindowTest, TheViewIsTransientForTheMainWindowAndCtrlPAsksForCopies) {
    ASSERT_NE(model_, nullptr);
    QWidget mainWindow;
    mainWindow.show();
    QPointer<InvoiceViewWindow> window = openOver(mainWindow);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    // The window handle exists once the native window has been created; without it there is no
    // transient parent to compare.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), mainWindow.windowHandle());

    window->activateWindow();
    // The shortcut works only in the active window, so the key must wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    std::string caption;
    ModalAnswerer answerer;
    answerer.then([&caption](QWidget& modal) {
        caption = modal.windowTitle().toStdString();
        // Closing the prompt without OK has the effect of Cancel.
        ModalAnswerer::forceClose(modal);
    });
    QTest::keyClick(window.data(), Qt::Key_P, Qt::ControlModifier);
    // Waits for the answer and for the prompt to be gone, for three seconds at most.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answerer.finished() && !QApplication::activeModalWidget(); }, 3000));
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(caption, "Printing");
    EXPECT_TRUE(printer_.jobs().empty());
    EXPECT_EQ(printer_.bytes(), "");
    ASSERT_FALSE(window.isNull()) << "the view stays open";
    EXPECT_TRUE(window->isVisible());
    // The view is a child of mainWindow; deleting it here takes it out of its parent's children,
    // so it is not deleted a second time.
    delete window.data();
}

}  // namespace
}  // namespace invoicedesk::testing
