/*
 * Checks what the entry window holds once it is open: the invoice number, the header texts and
 * their places, the product list and the buttons. It also covers closing without a line and a
 * counter file that is missing. Tests that need other data rewrite the input files before they
 * open the window. A second window in the same test is opened only after the first is closed,
 * because an invoice still being entered blocks a new one.
 */
#include "invoice/invoice_window_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "invoice_fixture.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// The counter holds 1000, so the window shows 1001. The new number lives in the context only:
// after CLOSE the file still reads 1000.
TEST_F(InvoiceTest, TheWindowIsNumberedOneAboveTheCounterWhichStaysAsItIs) {
    auto window = openInvoice();
    EXPECT_EQ(context_.invoiceNumber, 1001);
    EXPECT_EQ(context_.invoiceNumberText, "1001");
    EXPECT_EQ(context_.invoiceDate, "3/7/1994");
    window->close();
    EXPECT_TRUE(window->closeRequested());
    EXPECT_EQ(readFile("aa23.yyy"), "1000\r\n");
    // CLOSE before any line leaves the invoice files empty.
    EXPECT_EQ(readFile("aa21.yyy"), "");
    EXPECT_EQ(readFile("lines.yyy"), "");
}

TEST_F(InvoiceTest, TheStaticTextsShowTheHeaderAtTheirPlaces) {
    auto window = openInvoice();
    const std::vector<WindowText>& texts = window->headerTexts();
    // Stops here on another size, since the checks below index the list up to 22.
    ASSERT_EQ(texts.size(), 23u);
    // A selection of the 23 entries, addressed by position, so an entry inserted in the list
    // shifts the ones after it. Entry 22 shows that an empty value still keeps its place.
    const struct {
        std::size_t index;
        std::string text;
        PixelRect rect;
    } expected[] = {
        {0, "Desk Co", {5, 35, 220, 100}},      {3, "Capital City", {5, 92, 220, 38}},
        {4, "Invoice No.", {490, 52, 170, 38}}, {5, "1001", {510, 67, 170, 38}},
        {6, "Acme Tools", {5, 130, 170, 38}},   {9, "Springfield", {5, 190, 210, 38}},
        {11, "A100", {510, 107, 170, 38}},      {13, "3/7/1994", {500, 147, 170, 38}},
        {15, "PO Number", {30, 225, 75, 22}},   {18, "Net 30", {190, 240, 75, 15}},
        {20, "3/7/1994", {355, 240, 75, 15}},   {22, "", {540, 240, 54, 15}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(texts[e.index].text, e.text);
        EXPECT_EQ(texts[e.index].rect, e.rect);
        EXPECT_FALSE(texts[e.index].isFrame);
    }
    // Entry 14 is a frame and not a text, but it takes an index like the others.
    EXPECT_TRUE(texts[14].isFrame);
    EXPECT_EQ(texts[14].rect, (PixelRect{5, 220, 612, 40}));

    const std::vector<WindowText>& headings = window->columnHeadings();
    ASSERT_EQ(headings.size(), 5u);
    EXPECT_EQ(headings[0].text, "Product Code");
    EXPECT_EQ(headings[3].text, "Quanity");
    EXPECT_EQ(headings[4].rect, (PixelRect{570, 265, 75, 22}));
}

TEST_F(InvoiceTest, LongValuesAreShownThroughTheirDisplayCapacities) {
    const std::string fifty(50, 'N');
    // The name of 50 characters just fits, while the 30 of the second line are cut to 24.
    writeFile("aa1.yyy", fifty + "\r\n" + std::string(30, 'P') + "\r\nx\r\ny\r\n0\r\n");
    // The account number has a line of its own. The next line holds five fields divided by FE, of
    // which only the first, the name, is filled.
    writeFile("dbase.yyy", bytes("A100\r\n") + std::string(40, 'B') + FE + FE + FE + FE);
    auto window = openInvoice();
    // The name keeps 50 characters (capacity 51); the other lines 24 (25).
    EXPECT_EQ(window->headerTexts()[0].text, fifty);
    EXPECT_EQ(window->headerTexts()[1].text, std::string(24, 'P'));
    EXPECT_EQ(window->headerTexts()[6].text, std::string(24, 'B'));
    // The context itself keeps the whole account record.
    EXPECT_EQ(context_.buyerName, std::string(40, 'B'));
}

TEST_F(InvoiceTest, TheProductListKeepsTheFileOrderCutTo25Characters) {
    // The third code has 30 characters and is cut after the Y, the 25th. "AAA" has no line end and
    // is still an entry, and it stays behind "ZED" because nothing is sorted.
    writeFile("aa2.yyy", "MISC\r\nZED\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123\r\nAAA");
    auto window = openInvoice();
    EXPECT_TRUE(window->productListExists());
    EXPECT_EQ(window->productEntries(),
              (std::vector<std::string>{"MISC", "ZED", "ABCDEFGHIJKLMNOPQRSTUVWXY", "AAA"}));
    // Needed before the next openInvoice: while an invoice is being entered, starting another only
    // brings the window to the front.
    window->close();

    writeFile("aa2.yyy", "");
    window = openInvoice();
    // An empty file gives a list with one empty entry, not a list without entries.
    EXPECT_EQ(window->productEntries(), std::vector<std::string>{""});
}

TEST_F(InvoiceTest, PrintLiesHiddenUnderTotalUntilTotalling) {
    auto window = openInvoice();
    const ButtonState close = window->closeButton();
    const ButtonState total = window->totalButton();
    const ButtonState print = window->printButton();
    EXPECT_EQ(close.text, "CLOSE");
    EXPECT_EQ(close.rect, (PixelRect{280, 10, 100, 20}));
    EXPECT_TRUE(close.visible);
    EXPECT_EQ(total.id, 203);
    EXPECT_EQ(total.rect, (PixelRect{280, 35, 100, 20}));
    EXPECT_TRUE(total.visible);
    EXPECT_EQ(print.id, 206);
    // Both buttons have the same rectangle, so only one of them may be visible at a time.
    EXPECT_EQ(print.rect, total.rect);
    EXPECT_FALSE(print.visible);
    EXPECT_FALSE(window->totalsBox());
    EXPECT_TRUE(window->paintRows().empty());
}

// Unlike a missing archive, which just holds no number, a missing counter is a failure.
TEST_F(InvoiceTest, AMissingCounterEndsTheCommandWithAFileFailure) {
    std::filesystem::remove(dir_ / "aa23.yyy");
    user_.type("A100");
    // Answers for PO number, terms, date and salesman are queued as well, because the counter is
    // read only after the header has been asked.
    for (int i = 0; i < 4; ++i) user_.acceptPrompt();
    try {
        startInvoice(user_, files_, context_);
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), 2);
    }
    // The failure comes before a window exists and leaves the flag down, so it does not block a
    // later invoice.
    EXPECT_TRUE(user_.openedWindows().empty());
    EXPECT_FALSE(context_.entryWindowOpen);
}

}  // namespace
}  // namespace invoicedesk::testing
