/*
 * Checks what a view of an archived invoice displays: its buttons, the header texts, one row for
 * each item, and the totals. Views are obtained through a real search, so the archive text passes
 * through the record reader before it becomes placed texts. Header texts come first in the list at
 * fixed indices and are partly checked by index, while rows and totals are looked up by their
 * position on the window.
 */
#include "lookup/invoice_view_model.h"

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "lookup/find_invoice.h"

namespace invoicedesk::testing {
namespace {

class InvoiceViewModelTest : public TempDirTest {
protected:
    // The search reads the company setup, so it must exist before viewOf is called; the archive
    // differs from test to test.
    InvoiceViewModelTest() { writeFile("aa1.yyy", AcmeSetup); }

    // Puts the placeholder in front of the given records and searches for the typed number. The
    // user is local, but the returned shared pointer keeps the view alive after it is gone. The
    // result is null when nothing was found, so callers assert it first.
    std::shared_ptr<InvoiceViewModel> viewOf(const std::string& archive, std::string typed) {
        writeFile("aa22.yyy", "11" + archive);
        ScriptedUser user;
        user.type(std::move(typed));
        findInvoice(user, files_, invoice_);
        return lastView(user);
    }

    // The texts shown at the place (x, y), in creation order.
    static std::vector<std::string> textsAt(const InvoiceViewModel& view, int x, int y) {
        // Frames are left out, so a frame at the same place does not count as an empty text.
        // Returning a list also exposes two texts drawn on one spot.
        std::vector<std::string> found;
        for (const ViewText& t : view.texts()) {
            if (t.rect.x == x && t.rect.y == y && !t.frame) found.push_back(t.text);
        }
        return found;
    }

    InvoiceContext invoice_;
};

TEST_F(InvoiceViewModelTest, TheWindowHasTwoButtonsAndTheHeaderTextsOfTheFind) {
    auto view = viewOf(invoiceSeven(), "7.0");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->buttons().size(), 2u);
    EXPECT_EQ(view->buttons()[0].id, 302);
    EXPECT_EQ(view->buttons()[0].text, "CLOSE");
    EXPECT_EQ(view->buttons()[0].rect, (ViewRect{280, 10, 100, 20}));
    EXPECT_EQ(view->buttons()[1].id, 303);
    EXPECT_EQ(view->buttons()[1].text, "PRINT");
    EXPECT_EQ(view->buttons()[1].rect, (ViewRect{280, 35, 100, 20}));

    // The indices below rely on these 34 entries standing before the item rows and totals.
    ASSERT_EQ(view->headerTextCount(), 34u);
    const auto& texts = view->texts();
    EXPECT_EQ(texts[0].text, "Acme Supply");
    EXPECT_EQ(texts[2].rect, (ViewRect{5, 72, 640, 100}));
    // The number shows as typed.
    EXPECT_EQ(textsAt(*view, 510, 67), std::vector<std::string>{"7.0"});
    EXPECT_EQ(textsAt(*view, 5, 130), std::vector<std::string>{"Bob's Garage"});
    EXPECT_EQ(textsAt(*view, 510, 107), std::vector<std::string>{"200"});
    EXPECT_EQ(textsAt(*view, 500, 147), std::vector<std::string>{"3/7/1994"});
    EXPECT_EQ(textsAt(*view, 540, 240), std::vector<std::string>{"Sue"});
    EXPECT_EQ(textsAt(*view, 490, 265), std::vector<std::string>{"Quanity"});
    EXPECT_EQ(texts[31].text, "           ________");
    EXPECT_EQ(texts[32].text, "   TOTAL :");
    // Two frames: the header strip and the totals box.
    EXPECT_TRUE(texts[14].frame);
    EXPECT_EQ(texts[14].rect, (ViewRect{5, 220, 630, 40}));
    EXPECT_TRUE(texts[33].frame);
    EXPECT_EQ(texts[33].rect, (ViewRect{200, 75, 250, 145}));
    int frames = 0;
    // Counts over the whole list, so a frame added by the rows or totals would be noticed.
    for (const ViewText& t : texts) frames += t.frame ? 1 : 0;
    EXPECT_EQ(frames, 2);

    view->closeView();
    EXPECT_TRUE(view->closeRequested());
}

TEST_F(InvoiceViewModelTest, EachItemIsARowAndTheTotalsAreTheRecordsSums) {
    auto view = viewOf(invoiceSeven(), "7");
    ASSERT_NE(view, nullptr);
    // Row 1 at 287, row 2 at 304; the code keeps its leading blank.
    EXPECT_EQ(textsAt(*view, 510, 287), std::vector<std::string>{"2"});
    EXPECT_EQ(textsAt(*view, 35, 287), std::vector<std::string>{" ABC"});
    EXPECT_EQ(textsAt(*view, 200, 287), std::vector<std::string>{"Widget"});
    EXPECT_EQ(textsAt(*view, 410, 287), std::vector<std::string>{"5.00"});
    EXPECT_EQ(textsAt(*view, 570, 287), std::vector<std::string>{"10.00"});
    EXPECT_EQ(textsAt(*view, 510, 304), std::vector<std::string>{"12"});
    EXPECT_EQ(textsAt(*view, 35, 304), std::vector<std::string>{" BOLT"});
    EXPECT_EQ(textsAt(*view, 570, 304), std::vector<std::string>{"5.50"});
    // The 34 header texts, five texts for each of the two items (quantity, code, description,
    // price, amount) and four totals make 48.
    EXPECT_EQ(view->texts().size(), 34u + 2 * 5 + 4);

    // Subtotal and tax are summed over the items, 10.00 + 5.50 and 0.83 + 0.00, while the shipping
    // repeated on both items shows once.
    EXPECT_EQ(textsAt(*view, 320, 95), std::vector<std::string>{"15.50"});
    EXPECT_EQ(textsAt(*view, 320, 115), std::vector<std::string>{"0.83"});
    EXPECT_EQ(textsAt(*view, 320, 135), std::vector<std::string>{"4.00"});
    EXPECT_EQ(textsAt(*view, 320, 175), std::vector<std::string>{"20.33"});
}

TEST_F(InvoiceViewModelTest, TheGrandTotalShownIsTheStoredOneAndLargeSumsShowWhole) {
    // A stored total that is not the sum of its parts is shown as stored.
    const std::string record = recordStart("200", "3") + headerLineTwo(BobsGarage, "3") +
                               item("1", "BIG", "Machine", "12345678.90", "12345678.90", "0.00", "1.25") +
                               last("99.99");
    // The parts would give 12345678.90 + 1.25 = 12345680.15, so 99.99 can only come from the
    // stored total.
    auto view = viewOf(record, "3");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textsAt(*view, 320, 95), std::vector<std::string>{"12345678.90"});
    EXPECT_EQ(textsAt(*view, 320, 135), std::vector<std::string>{"1.25"});
    EXPECT_EQ(textsAt(*view, 320, 175), std::vector<std::string>{"99.99"});
    EXPECT_EQ(invoice_.subtotalText, "12345678.90");
}

TEST_F(InvoiceViewModelTest, ARecordOfTwentyFourItemsEndsItsRowsAt678) {
    std::string record = recordStart("200", "4") + headerLineTwo(BobsGarage, "4");
    for (int k = 1; k <= 24; ++k) {
        std::string code = "C";
        code += std::to_string(k);
        std::string amount = std::to_string(k);
        amount += ".00";
        record += item(std::to_string(k), code, "Item", "1.00", amount, "0.00", "0.00");
        // Only item 24 gets the EndMark and grand total; the others end in the marks that announce
        // another item.
        record += k < 24 ? more() : last("300.00");
    }
    auto view = viewOf(record, "4");
    ASSERT_NE(view, nullptr);
    // Rows are 17 apart, so row 24 stands at 287 + 23 * 17 = 678, and nothing may stand at 695.
    // The amounts 1 to 24 add up to 300.
    EXPECT_EQ(textsAt(*view, 510, 678), std::vector<std::string>{"24"});
    EXPECT_EQ(textsAt(*view, 35, 678), std::vector<std::string>{" C24"});
    EXPECT_EQ(textsAt(*view, 510, 695), std::vector<std::string>{});
    EXPECT_EQ(textsAt(*view, 320, 95), std::vector<std::string>{"300.00"});
}

}  // namespace
}  // namespace invoicedesk::testing
