/*
 * Exercises the invoice entry window from outside: clicks and keys go in as Qt events, and the
 * results are read from its widgets, from grabbed images, from lines.yyy and from the invoice's
 * context. The window's prompts go to a scripted user, so each answer is queued before the click
 * that asks for it, in the order of the questions. An invoice is built up by clicking products,
 * then totalled, which swaps the product list and TOTAL for PRINT. One unit of the scroll bar is
 * 15 pixels, and the painted rows and the totals box are checked against that.
 */
#include "app/invoice_window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/app_state.h"
#include "app/window_texts.h"
#include "invoice/invoice_fixture.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk::testing {
namespace {

using namespace invoice_window;

// qGray runs from 0 to 255, so this splits the range in half and tolerates smoothed edges of
// letters.
bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

// Whether any pixel of `area` of the image is dark (text or a frame line).
bool hasInk(const QImage& image, const QRect& area) {
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. The area
    // must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isDark(image.pixel(x, y))) return true;
        }
    }
    return false;
}

// Adds a Qt application and the program's state to the invoice fixture; the windows use the
// scripted user as their Ui.
class InvoiceWindowViewTest : public QtFixture<InvoiceTest> {
protected:
    // The window of a started invoice, shown (offscreen) so that it is laid out.
    std::unique_ptr<InvoiceWindowView> showWindow() {
        // The view has no owner here, so the unique_ptr alone destroys it.
        auto view = std::make_unique<InvoiceWindowView>(openInvoice(), state_, user_, nullptr);
        view->show();
        QApplication::processEvents();
        return view;
    }

    // Grabs what the viewport shows, so a place in the image is the place on the canvas less the
    // scrolled distance. Pending events are handled first so that queued changes are in the
    // picture.
    QImage viewportImage(InvoiceWindowView& view) {
        QApplication::processEvents();
        return view.scroller()->viewport()->grab().toImage();
    }

    // Sends the events of a real click to the viewport, where a scrolled widget receives its mouse
    // input. A double click is press, release, double click, release, in the order Qt delivers
    // them, so its first half is an ordinary click.
    void clickEntry(ProductListBox& list, int row, bool doubleClick = false) {
        const QPoint at = list.entryRect(row).center();
        const QPointF global = list.viewport()->mapToGlobal(QPointF(at));
        // The two button arguments are the button that caused the event and the buttons held after
        // it, so the release below names the left button and then none.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &press);
        QApplication::sendEvent(list.viewport(), &release);
        if (doubleClick) {
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &twice);
            QApplication::sendEvent(list.viewport(), &release);
        }
    }

    AppState state_{fileSystem_, printer_, clock_};
};

TEST_F(InvoiceWindowViewTest, TheWindowHasItsSizeScrollerAndControlsAtTheirPlaces) {
    auto view = showWindow();
    EXPECT_EQ(view->windowTitle(), "Invoicing");
    EXPECT_EQ(view->size(), QSize(640, 480));
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    const Qt::WindowFlags flags = view->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);

    EXPECT_EQ(view->scroller()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QScrollBar* bar = view->scroller()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 400);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 100);

    EXPECT_EQ(view->closeButton()->geometry(), QRect(280, 10, 100, 20));
    EXPECT_EQ(view->totalButton()->geometry(), QRect(280, 35, 100, 20));
    // PRINT and TOTAL share one place; which of them is visible tells whether the invoice has been
    // totalled.
    EXPECT_EQ(view->printButton()->geometry(), view->totalButton()->geometry());
    EXPECT_TRUE(view->totalButton()->isVisible());
    EXPECT_FALSE(view->printButton()->isVisible());
    EXPECT_FALSE(view->closeButton()->isDefault());

    ASSERT_TRUE(view->productList());
    EXPECT_EQ(view->productList()->geometry(), QRect(260, 110, 140, 100));
    EXPECT_EQ(view->productList()->count(), 4);
    EXPECT_EQ(view->productList()->entryText(0), "MISC");

    // 22 texts of the header (the frame shows none) and 5 column headings.
    int texts = 0;
    // The comparison adds 1 for each label with this id: 22 header texts and 5 headings make 27.
    for (QLabel* label : view->canvas()->findChildren<QLabel*>())
        texts += label->property("controlId") == 205;
    EXPECT_EQ(texts, 27);

    // One scroll unit moves everything by 15 pixels.
    view->scroller()->verticalScrollBar()->setValue(3);
    EXPECT_EQ(view->canvas()->y(), -45);
    // CLOSE is part of the canvas and scrolls with it: 3 units are 45 pixels, so its top goes from
    // 10 to -35.
    EXPECT_EQ(view->closeButton()->mapTo(view->scroller()->viewport(), QPoint(0, 0)), QPoint(280, 10 - 45));
}

TEST_F(InvoiceWindowViewTest, EveryClickOnAnEntryAddsALineButTheSecondClickOfADoubleClickDoesNot) {
    auto view = showWindow();
    ProductListBox& list = *view->productList();
    // One quantity for each click that should add a line; a click that asked once more would find
    // no answer.
    user_.type("1");
    clickEntry(list, Ham);
    user_.type("2");
    // The selection does not change here, so a view that listened to selection changes alone would
    // add no line.
    clickEntry(list, Ham);  // the entry already selected
    user_.type("3");
    // A single "3" is queued for the whole double click, which must therefore ask once.
    clickEntry(list, Nails, true);
    EXPECT_TRUE(user_.finished());
    // The amounts are price times quantity: 2 at 10.00 give 20.00 and 3 at 5.00 give 15.00.
    EXPECT_EQ(readFile("lines.yyy"), displayLines("HAM", "Hammer", "10.00", "1", "10.00") +
                                         displayLines("HAM", "Hammer", "10.00", "2", "20.00") +
                                         displayLines("NAILS", "Box of nails", "5.00", "3", "15.00"));

    // A move with the arrow keys chooses the next entry.
    user_.type("4");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Keys go to the list itself and not to its viewport. Nails was the entry chosen last, so Down
    // moves on to SAW.
    QApplication::sendEvent(&list, &down);
    EXPECT_TRUE(user_.finished());
    EXPECT_EQ(context_.productCode, "SAW");
    // Four lines of 17 pixels each below 270 give 338.
    EXPECT_EQ(context_.nextLineY, 270 + 4 * 17);
}

TEST_F(InvoiceWindowViewTest, ThePromptsAndBoxesOfTheWindowsCommandsBelongToTheWindow) {
    auto view = showWindow();
    // Starting the invoice may already have shown something, so only what comes after this count
    // is examined.
    const std::size_t from = user_.shown().size();
    user_.type("Gift wrap");
    user_.type("1.5");
    user_.answer(Answer::Yes);  // "Is this product taxable ?"
    user_.type("2");
    clickEntry(*view->productList(), Misc);
    user_.type("0");  // the shipping asked by TOTAL
    view->totalButton()->click();
    EXPECT_TRUE(user_.finished());
    // Five questions: description, price, taxable, quantity and the shipping asked by TOTAL.
    ASSERT_EQ(user_.shown().size(), from + 5);
    for (std::size_t i = from; i < user_.shown().size(); ++i) {
        const ScriptedUser::Shown& shown = user_.shown()[i];
        // The owner is the window named by commandWindow() when the question came up, here the
        // model of this view.
        EXPECT_EQ(shown.owner, &view->model()) << shown.caption << " " << shown.text;
    }
    // After the handlers have returned, the previous command window is back, which is none.
    EXPECT_EQ(user_.commandWindow(), nullptr);
}

TEST_F(InvoiceWindowViewTest, TotallingDestroysTheListAndShowsPrintInPlaceOfTotal) {
    auto view = showWindow();
    user_.type("1");
    clickEntry(*view->productList(), Ham);
    // Answers the shipping prompt of TOTAL.
    user_.type("2");
    view->totalButton()->click();
    EXPECT_TRUE(user_.finished());
    // The list is destroyed by a deferred deletion, so those events are delivered here before
    // looking for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->productList(), nullptr);
    EXPECT_EQ(view->canvas()->findChild<ProductListBox*>(), nullptr);
    EXPECT_FALSE(view->totalButton()->isVisible());
    EXPECT_TRUE(view->printButton()->isVisible());
    EXPECT_EQ(view->printButton()->geometry(), QRect(280, 35, 100, 20));
}

TEST_F(InvoiceWindowViewTest, TheRowsAndTheTotalsBoxAreRepaintedWhereScrollingPutsThem) {
    auto view = showWindow();
    user_.type("1");
    clickEntry(*view->productList(), Ham);
    user_.type("1");
    clickEntry(*view->productList(), Nails);
    user_.type("2");
    view->totalButton()->click();
    ASSERT_TRUE(user_.finished());

    // Unscrolled: the box's top edge at y 75; where the first row's amount
    // will come to stand after scrolling there is nothing yet.
    const QRect amountAfterScroll(580, 287 - 150, 40, 12);
    QImage image = viewportImage(*view);
    EXPECT_TRUE(isDark(image.pixel(300, 75)));
    // Inside the box, 15 pixels below its edge; this is the spot that moves to y 75 after one unit
    // of scrolling.
    EXPECT_FALSE(isDark(image.pixel(300, 90)));
    EXPECT_FALSE(hasInk(image, amountAfterScroll));

    view->scroller()->verticalScrollBar()->setValue(1);
    image = viewportImage(*view);
    // The edge has moved from 75 to 60, and the light pixel at 75 shows that the old edge was not
    // left behind.
    EXPECT_TRUE(isDark(image.pixel(300, 60)));
    EXPECT_FALSE(isDark(image.pixel(300, 75)));

    view->scroller()->verticalScrollBar()->setValue(10);
    image = viewportImage(*view);
    EXPECT_TRUE(hasInk(image, amountAfterScroll));
    // The second row is 17 pixels below the first, at 304; x 35 is where its code is painted.
    EXPECT_TRUE(hasInk(image, QRect(35, 304 - 150, 40, 12)));
}

// Owned by the main window as a dialog is: the window system keeps it above
// the main window (transient for it), so a click there cannot hide it.
TEST_F(InvoiceWindowViewTest, TheWindowIsTransientForTheMainWindow) {
    QWidget mainWindow;
    mainWindow.show();
    // Declared after mainWindow, so it is destroyed first. The other order would have the parent
    // delete a child that lives on the stack.
    InvoiceWindowView view(openInvoice(), state_, user_, &mainWindow);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.windowType(), Qt::Dialog);
    ASSERT_NE(view.windowHandle(), nullptr);
    EXPECT_EQ(view.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_EQ(view.windowTitle(), "Invoicing");
    EXPECT_EQ(view.pos(), QPoint(0, 0));
}

// Ctrl+P is PRINT once PRINT shows, and nothing before.
TEST_F(InvoiceWindowViewTest, CtrlPPrintsOncePrintShows) {
    auto view = showWindow();
    view->activateWindow();
    // Without an active window the shortcut would not fire, and the check that nothing happens
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    user_.type("1");
    clickEntry(*view->productList(), Ham);
    const std::size_t before = user_.shown().size();
    QTest::keyClick(view.get(), Qt::Key_P, Qt::ControlModifier);
    // Time for a prompt to appear, since a missing reaction can only be seen by waiting.
    processEventsFor(std::chrono::milliseconds(300));
    EXPECT_EQ(user_.shown().size(), before) << "Ctrl+P before the totals";

    user_.type("2");
    view->totalButton()->click();
    EXPECT_TRUE(view->printButton()->toolTip().contains("Ctrl+P"));
    // Queued before the key, for the copies prompt that Ctrl+P now opens.
    user_.cancelPrompt();
    QTest::keyClick(view.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return user_.finished(); }, 2000));
    EXPECT_EQ(user_.shown().back().caption, "Printing");
    EXPECT_EQ(printer_.bytes(), "") << "Cancel prints nothing";
    // A cancelled print leaves the window open, so the user can print again.
    EXPECT_TRUE(view->isVisible());
}

// A text wider than its place ends in an ellipsis there, with its whole
// text in a tooltip; an amount keeps every digit, moved left where it would
// pass the window's edge.
TEST_F(InvoiceWindowViewTest, FittingATextToItsPlace) {
    // The widths come from the font in use, so the cases hold for whatever font the machine has.
    const QFontMetrics metrics(QApplication::font());
    const QString amount = "9999999999.99";
    const int amountWidth = metrics.horizontalAdvance(amount);
    // Each case gives the text, its x and its place, the last visible x, and then the x expected
    // and whether the text is cut. An amount is not cut: it moves left until it ends at
    // visibleRight, so its x becomes 624 less its own width.
    const struct {
        const char* rule;
        QString text;
        int x;
        TextPlace place;
        int visibleRight;
        int expectedX;
        bool cut;
    } cases[] = {
        {"a text that fits is shown whole", "Rope", 200, RowDescriptionPlace, 624, 200, false},
        {"a text too wide is cut at its place", QString(40, 'W'), 200, RowDescriptionPlace, 624, 200, true},
        {"a place past the window's edge ends there", QString(40, 'W'), 510, {170, false}, 624, 510, true},
        {"an amount that fits stays at its x", "25.00", 570, AmountPlace, 624, 570, false},
        {"an amount that would pass the edge ends there", amount, 570, AmountPlace, 624, 624 - amountWidth,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const FittedText fitted = fitText(metrics, c.text, c.x, c.place, c.visibleRight);
        EXPECT_EQ(fitted.x, c.expectedX);
        EXPECT_EQ(fitted.cut, c.cut);
        if (c.cut) {
            EXPECT_TRUE(fitted.shown.endsWith(QChar(0x2026))) << fitted.shown.toStdString();
            // The nearer limit wins. A place of 170 at x 510 would reach 680, so the window's edge
            // at 624 leaves 114 pixels.
            EXPECT_LE(c.x + fitted.width, std::min(c.x + c.place.width, c.visibleRight));
        } else {
            EXPECT_EQ(fitted.shown, c.text);
        }
    }
}

TEST_F(InvoiceWindowViewTest, LongTextsEndInAnEllipsisAndShowWhole) {
    const std::string name(50, 'N');
    // Written before showWindow(), because the company's lines are taken from this file when the
    // invoice is opened.
    writeFile("aa1.yyy", name + "\r\nPO Box 99\r\n5 Office Park\r\nCapital City\r\n0.06\r\nThank you");
    auto view = showWindow();
    QWidget* canvas = view->canvas();
    QLabel* company = nullptr;
    for (QLabel* label : canvas->findChildren<QLabel*>()) {
        // The company's name is found by its place on the canvas, as its text is cut and cannot be
        // searched for.
        if (label->geometry().topLeft() == QPoint(5, 35)) company = label;
    }
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(company->text().endsWith(QChar(0x2026))) << company->text().toStdString();
    EXPECT_LT(company->geometry().right(), 240) << "it never runs under CLOSE or into the totals box";
    auto* tips = canvas->findChild<TextTips*>();
    ASSERT_NE(tips, nullptr);
    // The point is 5 pixels inside the label at (5, 35), and the tip gives all 50 letters.
    EXPECT_EQ(tips->tipAt(QPoint(10, 40)), QString::fromStdString(name));

    // A description wider than its column; a line amount of ten digits.
    user_.type(std::string(25, 'W'));
    // With quantity 1 and no tax, the line's amount is this price unchanged, ten digits before the
    // point.
    user_.type("9999999999.99");
    user_.answer(Answer::No);
    user_.type("1");
    clickEntry(*view->productList(), Misc);
    ASSERT_TRUE(user_.finished());
    // The image itself is not used; grabbing it paints the rows, so that their tips can be asked
    // for below.
    viewportImage(*view);  // painted
    // 287 is the first row's y, and 2 pixels more put the point inside its text.
    EXPECT_EQ(tips->tipAt(QPoint(DescriptionX + 2, 287 + 2)), QString(25, 'W'));
    EXPECT_EQ(tips->tipAt(QPoint(AmountX + 2, 287 + 2)), QString()) << "an amount is never cut";
}

TEST_F(InvoiceWindowViewTest, CloseEndsTheInvoiceInHand) {
    auto view = showWindow();
    EXPECT_TRUE(context_.entryWindowOpen);
    // The view is hidden and not deleted, because the unique_ptr still owns it, so its model can
    // be asked afterwards.
    view->closeButton()->click();
    EXPECT_TRUE(view->model().closeRequested());
    EXPECT_FALSE(view->isVisible());
    // Closing has to clear this flag, which was set while the entry window was open.
    EXPECT_FALSE(context_.entryWindowOpen);
}

}  // namespace
}  // namespace invoicedesk::testing
