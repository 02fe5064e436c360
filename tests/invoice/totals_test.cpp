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
    EXPECT_EQ(boxTextsOf(*box),
              (std::vector<std::string>{"SUBTOTAL :", "TAXES :", "SHIPPING :", "           ________",
                                        "   TOTAL : $", "15.00", "0.60", "2.00", "17.60"}));
    EXPECT_EQ(box->texts[5].x, 360);
    EXPECT_EQ(box->texts[8].y, 175);
    EXPECT_DOUBLE_EQ(context_.grandTotal, 17.6);

    // No line can be added once the list is gone.
    window->selectionChanged(Ham);
    EXPECT_EQ(window->paintRows().size(), 2u);
}

// The box shows what the page will print and the archive keep: the sums of
// the stored line amounts and taxes, and the shipping with 2 decimals.
TEST_F(InvoiceTest, TheTotalsFollowTheStoredLines) {
    const struct {
        const char* rule;
        std::string rate;
        std::vector<std::pair<int, std::string>> lines;  // entry, quantity
        std::string shipping;
        std::vector<std::string> shown;  // subtotal, tax, shipping, total
    } cases[] = {
        {"the tax is the sum of the line taxes as stored, not the rate times the taxable subtotal",
         "0.0833",
         {{Ham, "0.1"}, {Ham, "0.1"}, {Ham, "0.1"}},
         "",
         {"3.00", "0.24", "0.00", "3.24"}},
        {"a line whose tax rounds to 0.00 counts as untaxed",
         "0.06",
         {{Ham, "0.005"}, {Nails, "1"}},
         "",
         {"5.05", "0.00", "0.00", "5.05"}},
        {"blanks before and after the shipping cost are dropped",
         "0.06",
         {{Nails, "1"}},
         " 2 ",
         {"5.00", "0.00", "2.00", "7.00"}},
        {"the shipping cost shows with 2 decimals",
         "0.06",
         {{Nails, "1"}},
         "4.5",
         {"5.00", "0.00", "4.50", "9.50"}},
        {"a total of ten million keeps all its digits",
         "0",
         {{Nails, "2000000"}},
         "9999999.99",
         {"10000000.00", "0.00", "9999999.99", "19999999.99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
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

// A shipping cost that is not a number, or of ten billion or more, is refused
// at its prompt and asked again; Cancel then leaves the invoice untotalled,
// open for lines as before TOTAL.
TEST_F(InvoiceTest, AShippingCostThatIsNoAmountIsAskedAgainAndCancelThenLeavesTheInvoiceUntotalled) {
    const struct {
        const char* rule;
        std::string typed;
        std::string box;
    } cases[] = {
        {"a decimal comma", "4,90",
         "Data error: 4,90 is not an amount: type it with a decimal point, as in 12.50."},
        {"infinity", "inf", "Data error: inf is not an amount: type it with a decimal point, as in 12.50."},
        {"ten billion", "1e10", "Data error: The amount is too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        user_ = ScriptedUser();
        auto window = openInvoice();
        addLine(*window, Nails, "1");
        const std::size_t from = user_.shown().size();

        // Corrected at the prompt asked again: the total counts it.
        user_.type(c.typed);
        user_.type("4.90");
        window->total();
        ASSERT_TRUE(user_.finished());
        EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{c.box});
        ASSERT_EQ(user_.shown().size(), from + 3);
        EXPECT_EQ(user_.shown()[from + 2].caption, "Shipping");
        EXPECT_EQ(user_.shown()[from + 2].initialText, c.typed);
        EXPECT_EQ(context_.grandTotalText, "9.90");
        window->close();

        // Abandoned at the prompt asked again: nothing is totalled.
        user_ = ScriptedUser();
        window = openInvoice();
        addLine(*window, Nails, "1");
        user_.type(c.typed);
        user_.cancelPrompt();
        window->total();
        ASSERT_TRUE(user_.finished());
        EXPECT_TRUE(window->totalButton().visible);
        EXPECT_FALSE(window->printButton().visible);
        EXPECT_TRUE(window->productListExists());
        EXPECT_FALSE(context_.totalsShown);
        EXPECT_FALSE(window->totalsBox());
        // Still open for lines, and TOTAL asks again.
        addLine(*window, Nails, "1");
        totalWith(*window, "1");
        EXPECT_EQ(readFile("aa21.yyy"), storedLine("NAILS", "Box of nails", "5.00", "1", "5.00", "0.00") +
                                            storedLine("NAILS", "Box of nails", "5.00", "1", "5.00", "0.00"));
        EXPECT_EQ(context_.grandTotalText, "11.00");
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

// The rate read when TOTAL is pressed no longer makes the tax: the lines'
// taxes were stored at the rate of their moment, and the page prints their sum.
TEST_F(InvoiceTest, TotallingKeepsTheLineTaxesOfTheRateAtEachLine) {
    auto window = openInvoice();
    addLine(*window, Ham, "1");
    writeSetup("0.5");
    totalWith(*window, "");
    EXPECT_EQ(context_.taxText, "0.60");
    EXPECT_EQ(context_.grandTotalText, "10.60");
    EXPECT_EQ(context_.invoiceComment, "Thank you");
}

}  // namespace
}  // namespace invoicedesk::testing
