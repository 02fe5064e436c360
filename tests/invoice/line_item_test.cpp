/*
 * Checks how choosing an entry in the invoice window's product list becomes an invoice line.
 * Answers are queued in user_ first, because selectionChanged runs through its prompts before it
 * returns. The tests then compare the dialogs recorded by user_.shown(), the rows the window
 * paints and the text of two files. lines.yyy supplies the painted rows and has no tax; aa21.yyy
 * has the tax too, and its lines are compared after totalling, which closes it.
 */
#include "invoice/line_item.h"

#include <gtest/gtest.h>

#include "invoice/totals.h"
#include "invoice_fixture.h"

namespace invoicedesk::testing {
namespace {

using Kind = ScriptedUser::Shown::Kind;

// Flattens the dialogs from an index onward into one list, so a single comparison checks both
// which ones appeared and in what order. A prompt gives its caption, a message box its text after
// "box: ".
std::vector<std::string> promptCaptions(const std::vector<ScriptedUser::Shown>& shown, std::size_t from) {
    std::vector<std::string> captions;
    for (std::size_t i = from; i < shown.size(); ++i) {
        captions.push_back(shown[i].kind == Kind::Prompt ? shown[i].caption : "box: " + shown[i].text);
    }
    return captions;
}

TEST_F(InvoiceTest, TheAdHocEntryAsksForTheProductAndEveryOtherEntryOnlyForTheQuantity) {
    auto window = openInvoice();
    // Taken after the window is open, so that dialogs shown while opening it are not counted.
    std::size_t from = user_.shown().size();
    addAdHocLine(*window, "Gift wrap", "1.5", true, "2");
    EXPECT_EQ(
        promptCaptions(user_.shown(), from),
        (std::vector<std::string>{"DESCRIPTION", "UNIT PRICE", "box: Is this product taxable ?", "Quanity"}));
    const ScriptedUser::Shown& question = user_.shown()[from + 2];
    EXPECT_EQ(question.caption, "");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    const ScriptedUser::Shown& quantity = user_.shown()[from + 3];
    EXPECT_EQ(quantity.text, "Enter the quanity:");
    EXPECT_EQ(quantity.capacity, 26u);
    EXPECT_EQ(user_.shown()[from].text, "Enter the description:");
    EXPECT_EQ(user_.shown()[from + 1].text, "Enter the unit price:");

    from = user_.shown().size();
    addLine(*window, Ham, "1");
    EXPECT_EQ(promptCaptions(user_.shown(), from), std::vector<std::string>{"Quanity"});
    // Each prompt starts with the text of the line before.
    EXPECT_EQ(user_.shown()[from].initialText, "2");

    from = user_.shown().size();
    // Accepting a prompt unchanged returns its initial text, so this line takes Hammer and 10.00
    // from the line before.
    user_.acceptPrompt();
    user_.acceptPrompt();
    user_.answer(Answer::No);
    // Cancel at a quantity prompt opened for the first time does not drop the line: the initial
    // text 1 stands, and a third line of 10.00 is stored.
    user_.cancelPrompt();
    window->selectionChanged(Misc);
    EXPECT_EQ(user_.shown()[from].initialText, "Hammer");
    EXPECT_EQ(user_.shown()[from + 1].initialText, "10.00");
    EXPECT_EQ(user_.shown()[from + 3].initialText, "1");

    EXPECT_EQ(readFile("lines.yyy"), displayLines("MISC", "Gift wrap", "1.50", "2", "3.00") +
                                         displayLines("HAM", "Hammer", "10.00", "1", "10.00") +
                                         displayLines("MISC", "Hammer", "10.00", "1", "10.00"));
    totalWith(*window, "0");
    // The tax is 0.06 of the amount: 3.00 gives 0.18 and 10.00 gives 0.60. The last line stores
    // 0.00 because the taxable question was answered No.
    EXPECT_EQ(readFile("aa21.yyy"), storedLine("MISC", "Gift wrap", "1.50", "2", "3.00", "0.18") +
                                        storedLine("HAM", "Hammer", "10.00", "1", "10.00", "0.60") +
                                        storedLine("MISC", "Hammer", "10.00", "1", "10.00", "0.00"));
}

TEST_F(InvoiceTest, AmountsFollowThePriceAsShownAndTheQuantityAsTyped) {
    // The amount uses the rounded price but the unrounded quantity: 10.00 x 1.6 = 16.00, with a
    // tax of 0.96, although the quantity is stored as 2. Multiplying the stored price and quantity
    // would give 20.00 instead.
    const struct {
        const char* rule;
        int entry;
        std::string quantity;
        std::string storedLine;
    } cases[] = {
        {"a stored price is used rounded to cents", Saw, "3",
         storedLine("SAW", "Hand saw", "2.00", "3", "6.00", "0.36")},
        {"a fractional quantity is used as typed and stored rounded", Ham, "1.6",
         storedLine("HAM", "Hammer", "10.00", "2", "16.00", "0.96")},
        {"blanks before and after the quantity are dropped", Ham, " 2 ",
         storedLine("HAM", "Hammer", "10.00", "2", "20.00", "1.20")},
        {"an empty quantity is 0", Ham, "", storedLine("HAM", "Hammer", "10.00", "0", "0.00", "0.00")},
        {"an untaxed product stores no tax", Nails, "4",
         storedLine("NAILS", "Box of nails", "5.00", "4", "20.00", "0.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Drops the answers and recorded dialogs of the previous case before a new window is
        // opened.
        user_ = ScriptedUser();
        auto window = openInvoice();
        addLine(*window, c.entry, c.quantity);
        totalWith(*window, "");
        EXPECT_EQ(readFile("aa21.yyy"), c.storedLine);
        window->close();
    }
}

TEST_F(InvoiceTest, ANegativeAmountThatRoundsToZeroKeepsItsSignInTheFiles) {
    // A value below zero keeps its sign when it rounds to zero, and the sign carries on: -0.004
    // gives a price, amount and tax of -0.00. A quantity of -0.4 is stored as -0, yet the amount
    // still uses -0.4, so 10.00 x -0.4 = -4.00. A typed -0 is not below zero and is written
    // without a sign.
    const struct {
        const char* rule;
        std::string price;
        std::string quantity;
        std::string storedLine;
        std::string displayLines;
    } cases[] = {
        {"a typed price of -0.004 is stored as -0.00", "-0.004", "1",
         storedLine("MISC", "Credit", "-0.00", "1", "-0.00", "-0.00"),
         displayLines("MISC", "Credit", "-0.00", "1", "-0.00")},
        {"a quantity of -0.4 is stored as -0", "10", "-0.4",
         storedLine("MISC", "Credit", "10.00", "-0", "-4.00", "-0.24"),
         displayLines("MISC", "Credit", "10.00", "-0", "-4.00")},
        {"a typed price of -0 is zero and has no sign", "-0", "1",
         storedLine("MISC", "Credit", "0.00", "1", "0.00", "0.00"),
         displayLines("MISC", "Credit", "0.00", "1", "0.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        user_ = ScriptedUser();
        auto window = openInvoice();
        addAdHocLine(*window, "Credit", c.price, true, c.quantity);
        totalWith(*window, "");
        EXPECT_EQ(readFile("aa21.yyy"), c.storedLine);
        EXPECT_EQ(readFile("lines.yyy"), c.displayLines);
        window->close();
    }
}

TEST_F(InvoiceTest, TheTaxOfALineUsesTheRateInTheSetupAtThatMoment) {
    writeSetup("0.05");
    auto window = openInvoice();
    addLine(*window, Ham, "2");
    // Changing the setup between two identical lines tells a rate read for each line from one kept
    // since the window opened: 20.00 x 0.05 = 1.00, then 20.00 x 0.10 = 2.00.
    writeSetup("0.10");
    addLine(*window, Ham, "2");
    totalWith(*window, "");
    EXPECT_EQ(readFile("aa21.yyy"), storedLine("HAM", "Hammer", "10.00", "2", "20.00", "1.00") +
                                        storedLine("HAM", "Hammer", "10.00", "2", "20.00", "2.00"));
    EXPECT_EQ(context_.invoiceComment, "Thank you");
}

TEST_F(InvoiceTest, AListEntryLongerThanTenCharactersIsUsedWithItsFirstTen) {
    // The list entry has 15 characters, but the product file below holds the code as LONGPRODUC,
    // so the lookup has to use the shortened code.
    writeFile("aa2.yyy", "MISC\r\nLONGPRODUCTCODE\r\n");
    // The literal is split after \xFA because a hex escape takes in all hex digits that follow:
    // the C of Cut and the 3 of the price would otherwise become part of it.
    writeFile("aa3.yyy", bytes("QQQQ\r\nLONGPRODUC\xFA"
                               "Cut code\xFA"
                               "3 \xFANO\r\n"));
    auto window = openInvoice();
    addLine(*window, 1, "1");
    EXPECT_EQ(context_.productCode, "LONGPRODUC");
    EXPECT_EQ(readFile("lines.yyy"), displayLines("LONGPRODUC", "Cut code", "3.00", "1", "3.00"));
}

TEST_F(InvoiceTest, EverySelectionAddsALineAndTheRowsFollowOneAnother) {
    auto window = openInvoice();
    // The same entry chosen twice in a row is two lines.
    addLine(*window, Ham, "1");
    addLine(*window, Ham, "2");
    addLine(*window, Nails, "3");
    // nextLineY starts at 270 and moves down 17 before a line takes its row, so after three lines
    // it is 321, the y of the last row, and the first row is at 287.
    EXPECT_EQ(context_.nextLineY, 270 + 3 * 17);
    const std::vector<LineRow> rows = window->paintRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].y, 287);
    EXPECT_EQ(rows[1].y, 304);
    EXPECT_EQ(rows[2].y, 321);
    EXPECT_EQ(rows[2].code, "NAILS");
    EXPECT_EQ(rows[2].description, "Box of nails");
    EXPECT_EQ(rows[2].unitPrice, "5.00");
    EXPECT_EQ(rows[2].quantity, "3");
    EXPECT_EQ(rows[2].amount, "15.00");
}

TEST_F(InvoiceTest, TheRowIsDrawnAtOnceWhileTheLineIsEntered) {
    auto window = openInvoice();
    addLine(*window, Ham, "1");
    std::vector<std::optional<LineRow>> drawn;
    // Set after the first line, so that only the second line's notifications are recorded. Each
    // call copies the row as it stands at that moment.
    window->setChangeListener([&] { drawn.push_back(window->rowBeingEntered()); });
    addLine(*window, Saw, "1.5");
    ASSERT_EQ(drawn.size(), 4u);
    // Code, description and price first, then the quantity as typed, then
    // the amount; afterwards the row comes from "lines.yyy".
    EXPECT_EQ(drawn[0]->y, 304);
    EXPECT_EQ(drawn[0]->code, "SAW");
    EXPECT_EQ(drawn[0]->description, "Hand saw");
    EXPECT_EQ(drawn[0]->unitPrice, "2.00");
    EXPECT_EQ(drawn[0]->quantity, "");
    EXPECT_EQ(drawn[1]->quantity, "1.5");
    EXPECT_EQ(drawn[1]->amount, "");
    EXPECT_EQ(drawn[2]->amount, "3.00");
    EXPECT_FALSE(drawn[3]);
    // Once the line is complete its row shows the rounded quantity from the file, 2 instead of the
    // typed 1.5, while the amount of 3.00 came from 1.5.
    EXPECT_EQ(window->paintRows().back().quantity, "2");
}

TEST_F(InvoiceTest, TheInvoiceHoldsTwentyFourLines) {
    auto window = openInvoice();
    for (int i = 0; i < 24; ++i) addLine(*window, Nails, "1");
    // 270 + 24 x 17 = 678, the last row an invoice can take.
    EXPECT_EQ(context_.nextLineY, 678);
    EXPECT_EQ(window->paintRows().back().y, 678);
    const std::string lines = readFile("lines.yyy");

    for (int i = 0; i < 3; ++i) {
        // No answer is queued, since a full invoice is refused before a prompt opens. Repeating it
        // checks that a refusal leaves the invoice full and unchanged.
        window->selectionChanged(Ham);
        EXPECT_EQ(user_.boxTexts().back(), "FULL: Invoice is full !");
    }
    EXPECT_EQ(user_.boxTexts().size(), 3u);
    EXPECT_EQ(user_.shown().back().icon, MessageIcon::Exclamation);
    EXPECT_EQ(readFile("lines.yyy"), lines);
    EXPECT_EQ(window->paintRows().size(), 24u);
}

TEST_F(InvoiceTest, AProductMissingFromTheProductFileAddsNothing) {
    writeFile("aa2.yyy", "MISC\r\nHAM\r\nGHOST\r\n");
    auto window = openInvoice();
    // Entry 2 is GHOST, which is listed in aa2.yyy but has no product record. The box appears
    // before a quantity is asked for, so no answer is queued.
    window->selectionChanged(2);
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"CANNOT FIND: GHOST"});
    EXPECT_EQ(user_.shown().back().icon, MessageIcon::Exclamation);
    EXPECT_FALSE(context_.linesEntered);
    // The row position must not move for a line that was not added, or the next line would leave a
    // gap.
    EXPECT_EQ(context_.nextLineY, 270);
    EXPECT_EQ(readFile("lines.yyy"), "");
    // The next line takes the first row.
    addLine(*window, Ham, "1");
    EXPECT_EQ(window->paintRows().front().y, 287);
}

// A price or quantity typed in a form that is not a number is refused at its
// prompt, never counted as 0: the box names what was typed, and the prompt
// opens again on it.
TEST_F(InvoiceTest, ATypedPriceOrQuantityThatIsNotANumberIsRefusedAndAskedAgain) {
    const struct {
        const char* rule;
        bool atPrice;  // else at the quantity
        std::string typed;
    } cases[] = {
        {"a decimal comma in a price", true, "12,50"},
        {"a currency after a price", true, "12.50 EUR"},
        {"a fraction as the quantity", false, "1/2"},
        {"a decimal comma in a quantity", false, "1,5"},
        {"a word after the quantity", false, "2 boxes"},
        {"infinity", true, "inf"},
        {"not a number", false, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        user_ = ScriptedUser();
        auto window = openInvoice();
        const std::size_t from = user_.shown().size();
        user_.type("Rope");
        // The queue follows the order of the dialogs: the refused text is followed directly by the
        // good one, for the same prompt opened again. The refusal box needs no queued answer.
        user_.type(c.atPrice ? c.typed : "12.50");
        if (c.atPrice) user_.type("12.50");
        user_.answer(Answer::No);
        user_.type(c.atPrice ? "2" : c.typed);
        if (!c.atPrice) user_.type("2");
        window->selectionChanged(Misc);
        EXPECT_TRUE(user_.finished());

        const std::string caption = c.atPrice ? "UNIT PRICE" : "Quanity";
        const std::string refusal =
            "box: " + c.typed + " is not an amount: type it with a decimal point, as in 12.50.";
        const std::string taxable = "box: Is this product taxable ?";
        EXPECT_EQ(promptCaptions(user_.shown(), from),
                  c.atPrice ? (std::vector<std::string>{"DESCRIPTION", caption, refusal, caption, taxable,
                                                        "Quanity"})
                            : (std::vector<std::string>{"DESCRIPTION", "UNIT PRICE", taxable, caption,
                                                        refusal, caption}));
        const std::vector<ScriptedUser::Shown>& shown = user_.shown();
        // The refusal box is at 2 after the description and price prompts, or at 4 when the
        // taxable question and the quantity prompt come before it too.
        const std::size_t box = from + (c.atPrice ? 2 : 4);
        ASSERT_LT(box + 1, shown.size());
        EXPECT_EQ(shown[box].caption, "Data error");
        EXPECT_EQ(shown[box].icon, MessageIcon::Exclamation);
        EXPECT_EQ(shown[box + 1].initialText, c.typed) << "the same prompt again, on the text typed";
        EXPECT_EQ(readFile("lines.yyy"), displayLines("MISC", "Rope", "12.50", "2", "25.00"));
        window->close();
    }
}

// An amount of ten billion or more would not read back from the files: it is
// refused at the prompt where it was typed (a quantity also when the line's
// amount would be that large), and Cancel in the prompt asked again abandons
// the line.
TEST_F(InvoiceTest, AnAmountTooLargeIsRefusedAtItsPromptAndCancelThenAbandonsTheLine) {
    // The limit applies to the magnitude, so -1e10 is refused like 10000000000. In the last case
    // each number is acceptable alone, but 100000 x 100000 reaches ten billion, and it is the
    // quantity that is asked again.
    const struct {
        const char* rule;
        std::string price;
        std::string quantity;  // empty: refused at the price
        std::vector<std::string> asked;
    } cases[] = {
        {"a price of ten billion",
         "10000000000",
         "",
         {"DESCRIPTION", "UNIT PRICE", "box: The amount is too large.", "UNIT PRICE"}},
        {"a negative price of ten billion",
         "-1e10",
         "",
         {"DESCRIPTION", "UNIT PRICE", "box: The amount is too large.", "UNIT PRICE"}},
        {"a price beyond any amount",
         "1e200",
         "",
         {"DESCRIPTION", "UNIT PRICE", "box: The amount is too large.", "UNIT PRICE"}},
        {"a quantity of ten billion",
         "1",
         "1e10",
         {"DESCRIPTION", "UNIT PRICE", "box: Is this product taxable ?", "Quanity",
          "box: The amount is too large.", "Quanity"}},
        {"a line amount of ten billion",
         "100000",
         "100000",
         {"DESCRIPTION", "UNIT PRICE", "box: Is this product taxable ?", "Quanity",
          "box: The amount is too large.", "Quanity"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        user_ = ScriptedUser();
        auto window = openInvoice();
        const std::size_t from = user_.shown().size();
        user_.type("Big");
        user_.type(c.price);
        // A refused price is asked again before the taxable question, so these answers are queued
        // only for cases that get past the price.
        if (!c.quantity.empty()) {
            user_.answer(Answer::Yes);
            user_.type(c.quantity);
        }
        // Answers the prompt opened again after the refusal. Cancel abandons the line here,
        // whereas at a first quantity prompt it keeps the initial text.
        user_.cancelPrompt();
        window->selectionChanged(Misc);
        EXPECT_TRUE(user_.finished());
        EXPECT_EQ(promptCaptions(user_.shown(), from), c.asked);
        // The last dialog is the prompt asked again, so the refusal box is the one before it.
        EXPECT_EQ(user_.shown()[from + c.asked.size() - 2].caption, "Data error");
        EXPECT_FALSE(context_.linesEntered);
        EXPECT_EQ(context_.nextLineY, 270);
        EXPECT_FALSE(window->rowBeingEntered());
        EXPECT_EQ(readFile("lines.yyy"), "");
        EXPECT_EQ(readFile("aa21.yyy"), "");
        // The next line takes the first row.
        addLine(*window, Ham, "1");
        EXPECT_EQ(window->paintRows().front().y, 287);
        window->close();
    }

    // Just below the limit the line is stored.
    user_ = ScriptedUser();
    auto window = openInvoice();
    addAdHocLine(*window, "Big", "9999999999.99", false, "1");
    // The one box is the taxable question; a refusal would add a second.
    EXPECT_EQ(user_.boxTexts().size(), 1u);
    EXPECT_EQ(readFile("lines.yyy"), displayLines("MISC", "Big", "9999999999.99", "1", "9999999999.99"));
}

}  // namespace
}  // namespace invoicedesk::testing
