// One invoice from the Invoice button to the totals box, and the next one.

#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace invoicedesk::testing {
namespace {

using Kind = ScriptedUser::Shown::Kind;

// Caption (or box text) and initial text of everything asked.
using Asked = std::vector<std::pair<std::string, std::string>>;

// Turns what was shown from index `from` onwards into one list in the order of appearance. Windows
// and raises are dropped, and a box is marked by its prefix, so prompts and boxes can be compared
// together.
Asked asked(const std::vector<ScriptedUser::Shown>& shown, std::size_t from) {
    Asked result;
    for (std::size_t i = from; i < shown.size(); ++i) {
        if (shown[i].kind == Kind::Prompt) result.push_back({shown[i].caption, shown[i].initialText});
        if (shown[i].kind == Kind::MessageBox) result.push_back({"box: " + shown[i].text, ""});
    }
    return result;
}

TEST_F(InvoiceTest, TheRoadOfTwoInvoices) {
    // First invoice: a taxable hammer, untaxed nails, shipping "2".
    user_.type("A100");
    user_.type("PO-77");
    user_.acceptPrompt();
    user_.acceptPrompt();
    user_.type("Sam");
    startInvoice(user_, files_, context_);
    auto window = lastWindow();
    ASSERT_TRUE(window);
    addLine(*window, Ham, "1");
    addLine(*window, Nails, "1");
    totalWith(*window, "2");

    EXPECT_EQ(asked(user_.shown(), 0), (Asked{
                                           {"Account Number", ""},
                                           {"PO Number", ""},
                                           {"Terms", "Net 30"},
                                           {"Date Ordered", "3/7/1994"},
                                           {"Salesman", ""},
                                           {"Quanity", ""},
                                           {"Quanity", "1"},
                                           {"Shipping", ""},
                                       }));
    // The literals are split after \xFA where the next character is a hexadecimal digit, such as
    // the B of "Box" or the 1 of "10.00", as it would otherwise be read as part of the escape. The
    // last part of a record is price, quantity, amount and tax: the hammer's 0.60 is 6 % of 10.00.
    EXPECT_EQ(readFile("aa21.yyy"), bytes("HAM\xFAHammer\xFA"
                                          "10.00 1 10.00 0.60\r\n"
                                          "NAILS\xFA"
                                          "Box of nails\xFA"
                                          "5.00 1 5.00 0.00\r\n"));
    // Five lines for each item and no tax, unlike the record in "aa21.yyy".
    EXPECT_EQ(readFile("lines.yyy"),
              "HAM\r\nHammer\r\n10.00\r\n1\r\n10.00\r\n"
              "NAILS\r\nBox of nails\r\n5.00\r\n1\r\n5.00\r\n");
    const std::vector<LineRow> rows = window->paintRows();
    ASSERT_EQ(rows.size(), 2u);
    // The first row lies 17 below the starting 270, and the second another 17 below that.
    EXPECT_EQ(rows[0].y, 287);
    EXPECT_EQ(rows[1].y, 304);
    // 10.00 + 5.00 = 15.00, and with 0.60 tax and 2 shipping the total is 17.60. The shipping text
    // stays as typed, "2" and not "2.00".
    EXPECT_EQ(context_.subtotalText, "15.00");
    EXPECT_EQ(context_.taxText, "0.60");
    EXPECT_EQ(context_.shippingText, "2");
    EXPECT_EQ(context_.grandTotalText, "17.60");
    EXPECT_TRUE(context_.totalsShown);
    // Neither opening the window nor totalling moves the counter on.
    EXPECT_EQ(readFile("aa23.yyy"), "1000\r\n");
    window->close();

    // Second invoice: the carried texts are the initial texts; the files and
    // the progress start afresh.
    const std::size_t from = user_.shown().size();
    user_.type("B200");
    // PO number, terms, date and salesman are accepted as offered, which puts the carried "PO-77"
    // and "Sam" to use.
    for (int i = 0; i < 4; ++i) user_.acceptPrompt();
    startInvoice(user_, files_, context_);
    window = lastWindow();
    EXPECT_FALSE(context_.linesEntered);
    EXPECT_FALSE(context_.totalsShown);
    EXPECT_FALSE(window->totalsBox());
    EXPECT_EQ(readFile("lines.yyy"), "");
    // The description and price offered are those of the nails, the last line of the invoice
    // before; the typed texts replace them.
    addAdHocLine(*window, "Delivery", "7", false, "1");
    // An empty answer replaces the offered "2" and counts as no shipping, so the total stays 7.00.
    totalWith(*window, "");

    EXPECT_EQ(asked(user_.shown(), from), (Asked{
                                              {"Account Number", ""},
                                              {"PO Number", "PO-77"},
                                              {"Terms", "Net 30"},
                                              {"Date Ordered", "3/7/1994"},
                                              {"Salesman", "Sam"},
                                              {"DESCRIPTION", "Box of nails"},
                                              {"UNIT PRICE", "5.00"},
                                              {"box: Is this product taxable ?", ""},
                                              {"Quanity", "1"},
                                              {"Shipping", "2"},
                                          }));
    EXPECT_EQ(readFile("aa21.yyy"), bytes("MISC\xFA"
                                          "Delivery\xFA"
                                          "7.00 1 7.00 0.00\r\n"));
    EXPECT_EQ(context_.grandTotalText, "7.00");
}

}  // namespace
}  // namespace invoicedesk::testing
