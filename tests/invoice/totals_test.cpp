/*
 * Checks how an invoice being entered is totalled: when a total is refused, what the window, the
 * totals box and the context show afterwards, and how tax and shipping enter the sums. The tests
 * open an invoice through the fixture, mostly add lines, and then total with a scripted shipping
 * answer. The order matters, because a total with no lines is refused and lines are no longer
 * accepted after one that succeeds.
 */
#include "invoice/totals.h"

#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace invoicedesk::testing {
namespace {

// Drops the positions but keeps the order of the box: the five labels come first, then subtotal,
// tax, shipping and total from index 5 on.
std::vector<std::string> boxTextsOf(const TotalsBox& box) {
    std::vector<std::string> texts;
    for (const PlacedText& t : box.texts) texts.push_back(t.text);
    return texts;
}

TEST_F(InvoiceTest, TotalBeforeAnyLineIsRefusedAndLinesCanStillBeAdded) {
    auto window = openInvoice();
    window->total();
    ASSERT_EQ(user_.boxTexts(), std::vector<std::string>{"TOTAL: Invoice not ready for totaling"});
    EXPECT_EQ(user_.shown().back().icon, MessageIcon::None);
    EXPECT_TRUE(window->productListExists());
    EXPECT_TRUE(window->totalButton().visible);
    EXPECT_FALSE(window->printButton().visible);
    EXPECT_FALSE(context_.totalsShown);
    addLine(*window, Ham, "1");
    EXPECT_EQ(window->paintRows().size(), 1u);
}

TEST_F(InvoiceTest, TotallingShowsTheBoxAndPutsPrintInPlaceOfTotal) {
    auto window = openInvoice();
    addLine(*window, Ham, "1");
    addLine(*window, Nails, "1");
    // Counts what was shown before totalling, so the shipping prompt is found however many prompts
    // the lines took.
    const std::size_t from = user_.shown().size();
    totalWith(*window, "2");

    const ScriptedUser::Shown& prompt = user_.shown()[from];
    EXPECT_EQ(prompt.caption, "Shipping");
    EXPECT_EQ(prompt.text, "Enter the shipping cost:");
    EXPECT_EQ(prompt.capacity, 11u);
    EXPECT_EQ(prompt.initialText, "");

    EXPECT_FALSE(window->productListExists());
    EXPECT_FALSE(window->totalButton().visible);
    EXPECT_TRUE(window->printButton().visible);
    EXPECT_EQ(files_.invoiceLines.state(), TextFile::State::Closed);
    const std::optional<TotalsBox> box = window->totalsBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rect, (PixelRect{240, 75, 215, 135}));
    // Ham adds 10.00 and is taxed, Nails adds 5.00 untaxed: 0.06 of 10.00 is 0.60, and 15.00 +
    // 0.60 + 2 gives 17.60. Shipping shows as typed.
    EXPECT_EQ(boxTextsOf(*box),
              (std::vector<std::string>{"SUBTOTAL :", "TAXES :", "SHIPPING :", "           ________",
                                        "   TOTAL : $", "15.00", "0.60", "2", "17.60"}));
    EXPECT_EQ(box->texts[5].x, 360);
    EXPECT_EQ(box->texts[8].y, 175);
    EXPECT_DOUBLE_EQ(context_.grandTotal, 17.6);

    // No line can be added once the list is gone.
    window->selectionChanged(Ham);
    EXPECT_EQ(window->paintRows().size(), 2u);
}

TEST_F(InvoiceTest, TheTotalsFollowTheStoredLines) {
    // In the first case each line is 1.00 and its own tax rounds to 0.08, which would sum to 0.24;
    // 0.0833 of 3.00 rounds to 0.25.
    const struct {
        const char* rule;
        std::string rate;
        std::vector<std::pair<int, std::string>> lines;  // entry, quantity
        std::string shipping;
        std::vector<std::string> shown;  // subtotal, tax, shipping, total
    } cases[] = {
        {"the tax is the rate times the taxable subtotal, not the sum of the line taxes",
         "0.0833",
         {{Ham, "0.1"}, {Ham, "0.1"}, {Ham, "0.1"}},
         "",
         {"3.00", "0.25", "", "3.25"}},
        {"a line whose tax rounds to 0.00 counts as untaxed",
         "0.06",
         {{Ham, "0.005"}, {Nails, "1"}},
         "",
         {"5.05", "0.00", "", "5.05"}},
        {"a shipping cost with a trailing blank counts 0 but shows as typed",
         "0.06",
         {{Nails, "1"}},
         "2 ",
         {"5.00", "0.00", "2 ", "5.00"}},
        {"a shipping cost of ten billion counts 0",
         "0.06",
         {{Nails, "1"}},
         "1e10",
         {"5.00", "0.00", "1e10", "5.00"}},
        {"a shipping cost below the limit counts",
         "0.06",
         {{Nails, "1"}},
         "4.5",
         {"5.00", "0.00", "4.5", "9.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new user for each case keeps earlier prompts and answers out of this one.
        user_ = ScriptedUser();
        writeSetup(c.rate);
        auto window = openInvoice();
        for (const auto& [entry, quantity] : c.lines) addLine(*window, entry, quantity);
        totalWith(*window, c.shipping);
        std::vector<std::string> values = boxTextsOf(*window->totalsBox());
        EXPECT_EQ(std::vector<std::string>(values.begin() + 5, values.end()), c.shown);
        window->close();
    }
}

TEST_F(InvoiceTest, ALineOfFiveCentsAtSixPercentStoresNoTax) {
    auto window = openInvoice();
    addAdHocLine(*window, "Clip", "0.05", true, "1");
    totalWith(*window, "");
    // 0.06 of 0.05 is 0.003, which rounds to 0.00 although the line was entered as taxable.
    EXPECT_EQ(readFile("aa21.yyy"), storedLine("MISC", "Clip", "0.05", "1", "0.05", "0.00"));
    EXPECT_EQ(context_.taxText, "0.00");
}

TEST_F(InvoiceTest, TotallingUsesTheRateInTheSetupWhenTotalIsPressed) {
    auto window = openInvoice();
    addLine(*window, Ham, "1");
    // The rate changes after the line is stored, so a tax of 0.5 times 10.00 proves that totalling
    // reads the setup again.
    writeSetup("0.5");
    totalWith(*window, "");
    EXPECT_EQ(context_.taxText, "5.00");
    EXPECT_EQ(context_.grandTotalText, "15.00");
}

}  // namespace
}  // namespace invoicedesk::testing
