/*
 * Checks the way from the Invoice button to an open entry window, and the points where it stops
 * early. The invoice files and the context are reset first, then the account is asked for and
 * looked up, then come the other header prompts, and the counter is read last. PO number and
 * salesman carry over between invoices through the context, while terms and date return to their
 * defaults. An open window is marked in the context and blocks another start until it closes, asks
 * to close or is destroyed.
 */
#include "invoice/start_invoice.h"

#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace invoicedesk::testing {
namespace {

using Kind = ScriptedUser::Shown::Kind;

struct ExpectedPrompt {
    std::string caption;
    std::string text;
    std::string initialText;
    std::size_t capacity;
};

// Compares the prompts from index `from` on with the expected ones, in order. Further items behind
// them go unnoticed, so a caller that cares has to check the number shown. The function returns
// void because ASSERT_GE needs that; a failure there leaves only this helper and the calling test
// goes on.
void expectPrompts(const std::vector<ScriptedUser::Shown>& shown, std::size_t from,
                   const std::vector<ExpectedPrompt>& expected) {
    ASSERT_GE(shown.size(), from + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ScriptedUser::Shown& s = shown[from + i];
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(s.kind, Kind::Prompt);
        EXPECT_EQ(s.caption, expected[i].caption);
        EXPECT_EQ(s.text, expected[i].text);
        EXPECT_EQ(s.initialText, expected[i].initialText);
        EXPECT_EQ(s.capacity, expected[i].capacity);
    }
}

TEST_F(InvoiceTest, FirstInvoiceOfARunAsksTheHeaderWithEmptyCarriedValues) {
    user_.type("A100");
    user_.type("PO-1");
    user_.type("Net 10");
    // Takes the offered date, which the clock of the fixture supplies.
    user_.acceptPrompt();
    user_.type("Sam");
    startInvoice(user_, files_, context_);

    expectPrompts(user_.shown(), 0,
                  {{"Account Number", "Enter Account No:", "", 11},
                   {"PO Number", "Enter PO No:", "", 11},
                   {"Terms", "Enter the terms:", "Net 30", 11},
                   {"Date Ordered", "Enter the date ordered:", "3/7/1994", 26},
                   {"Salesman", "Enter the salesman:", "", 26}});
    // Five prompts and the opening of the window, which is recorded in the same list.
    ASSERT_EQ(user_.shown().size(), 6u);
    EXPECT_EQ(user_.shown()[5].kind, Kind::Window);
    EXPECT_TRUE(context_.entryWindowOpen);

    EXPECT_EQ(context_.buyerName, "Acme Tools");
    EXPECT_EQ(context_.buyerPoBox, "PO Box 7");
    EXPECT_EQ(context_.buyerAddress, "1 High St");
    EXPECT_EQ(context_.buyerCity, "Springfield");
    EXPECT_EQ(context_.companyName, "Desk Co");
    EXPECT_EQ(context_.companyPoBox, "PO Box 99");
    EXPECT_EQ(context_.companyAddress, "5 Office Park");
    EXPECT_EQ(context_.companyCity, "Capital City");
    EXPECT_EQ(context_.poNumber, "PO-1");
    EXPECT_EQ(context_.terms, "Net 10");
    EXPECT_EQ(context_.dateOrdered, "3/7/1994");
    EXPECT_EQ(context_.salesman, "Sam");
    // The start value before a line is entered; the first row is placed 17 below it.
    EXPECT_EQ(context_.nextLineY, 270);
}

TEST_F(InvoiceTest, SecondInvoiceStartsWithThePreviousPoNumberAndSalesmanAndTheDefaultsAgain) {
    user_.type("A100");
    user_.type("PO-1");
    user_.type("Net 10");
    user_.type("1/1/1994");
    user_.type("Sam");
    startInvoice(user_, files_, context_);
    // Without this the second start would only raise the first window.
    lastWindow()->close();

    // Moved on so that the offered date can be told apart both from the first day and from the
    // typed "1/1/1994".
    clock_.set({1994, 12, 25});
    const std::size_t from = user_.shown().size();
    // A known account and four Cancels still open the window.
    user_.type("B200");
    // Cancel in these four prompts keeps the offered text, whereas Cancel at the account number
    // gives an empty one and ends the start.
    for (int i = 0; i < 4; ++i) user_.cancelPrompt();
    startInvoice(user_, files_, context_);

    expectPrompts(user_.shown(), from,
                  {{"Account Number", "Enter Account No:", "", 11},
                   {"PO Number", "Enter PO No:", "PO-1", 11},
                   {"Terms", "Enter the terms:", "Net 30", 11},
                   {"Date Ordered", "Enter the date ordered:", "12/25/1994", 26},
                   {"Salesman", "Enter the salesman:", "Sam", 26}});
    EXPECT_EQ(user_.openedWindows().size(), 2u);
    EXPECT_EQ(context_.terms, "Net 30");
    EXPECT_EQ(context_.buyerName, "Baker Supply");
    // This account has no PO box, and the "PO Box 7" of the buyer before must not remain.
    EXPECT_EQ(context_.buyerPoBox, "");
    EXPECT_EQ(context_.invoiceDate, "12/25/1994");
}

TEST_F(InvoiceTest, AnAccountNotFoundShowsTheTypedTextAndAsksNothingMore) {
    // "A100" occurs twice with different names, to show which record is taken. "A10" in the table
    // is only the beginning of that line and must not match.
    writeFile("dbase.yyy", bytes("A100\r\nFirst\xFA\xFA\xFA\xFA\r\nA100\r\nSecond\xFA\xFA\xFA\xFA"));
    const struct {
        const char* rule;
        std::optional<std::string> typed;  // nullopt: Cancel
        std::string boxText;
    } cases[] = {
        {"Cancel gives an empty account number", std::nullopt, ""},
        {"upper and lower case are distinct", "a100", "a100"},
        {"the whole line must match", "A10", "A10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case has a user of its own, so the list shown is exactly one prompt and one box.
        ScriptedUser user;
        if (c.typed) {
            user.type(*c.typed);
        } else {
            user.cancelPrompt();
        }
        startInvoice(user, files_, context_);
        ASSERT_EQ(user.shown().size(), 2u);
        const ScriptedUser::Shown& box = user.shown()[1];
        EXPECT_EQ(box.kind, Kind::MessageBox);
        EXPECT_EQ(box.caption, "CANNOT FIND");
        EXPECT_EQ(box.text, c.boxText);
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_TRUE(user.openedWindows().empty());
        EXPECT_FALSE(context_.entryWindowOpen);
    }

    // The first of two equal account numbers is the account.
    openInvoice("A100");
    // The search ends at the first match. It also shows that the failed starts above do not
    // prevent a later one.
    EXPECT_EQ(context_.buyerName, "First");
}

TEST_F(InvoiceTest, TheInvoiceFilesAreEmptiedAtOnceAlsoWhenTheAccountIsNotFound) {
    writeFile("aa21.yyy", "old line\r\n");
    writeFile("lines.yyy", "old\r\nold\r\nold\r\nold\r\nold\r\n");
    // Leftovers are planted in the context as well as in the files, so the checks below cannot
    // pass on values that were clean from the start.
    context_.buyerAddress = "left over";
    context_.nextLineY = 500;
    context_.linesEntered = true;
    user_.type("nobody");
    startInvoice(user_, files_, context_);

    EXPECT_EQ(readFile("aa21.yyy"), "");
    EXPECT_EQ(readFile("lines.yyy"), "");
    // The file of invoice lines stays open for writing even though no window came up, so the next
    // start has to cope with an open file.
    EXPECT_EQ(files_.invoiceLines.state(), TextFile::State::Writing);
    EXPECT_EQ(context_.buyerAddress, "");
    EXPECT_EQ(context_.nextLineY, 270);
    EXPECT_FALSE(context_.linesEntered);
    EXPECT_EQ(context_.terms, "Net 30");
    EXPECT_EQ(context_.dateOrdered, "3/7/1994");
}

TEST_F(InvoiceTest, InvoiceWhileAnInvoiceIsBeingEnteredBringsItToTheFrontAndTouchesNothing) {
    auto window = openInvoice();
    addLine(*window, Ham, "2");
    const std::string linesBefore = readFile("lines.yyy");
    const std::size_t from = user_.shown().size();

    startInvoice(user_, files_, context_);

    // Exactly a raise and a box are added: no prompt is shown, and the raise comes first.
    ASSERT_EQ(user_.shown().size(), from + 2);
    EXPECT_EQ(user_.shown()[from].kind, Kind::Raise);
    const ScriptedUser::Shown& box = user_.shown()[from + 1];
    EXPECT_EQ(box.kind, Kind::MessageBox);
    EXPECT_EQ(box.text, "An invoice is being entered. Print or close it first.");
    EXPECT_EQ(box.caption, "Invoice");
    EXPECT_EQ(readFile("lines.yyy"), linesBefore);
    EXPECT_TRUE(context_.linesEntered);
    // Still 270 + 17 for the one hammer line; a reset would have brought it back to 270.
    EXPECT_EQ(context_.nextLineY, 287);
    EXPECT_EQ(context_.buyerName, "Acme Tools");

    // Once it is closed (or has asked to close, as printing does) a new
    // invoice starts.
    window->requestClose();
    openInvoice("B200");
    // The first window and this one; the refused start in between opened none.
    EXPECT_EQ(user_.openedWindows().size(), 2u);
    EXPECT_FALSE(context_.linesEntered);
    lastWindow()->close();
    EXPECT_FALSE(context_.entryWindowOpen);
}

TEST_F(InvoiceTest, TheWindowGoingAwayEndsTheInvoiceInHand) {
    {
        // Local to the block, so that leaving it destroys the user and with it the window, which
        // nobody has closed.
        ScriptedUser user;
        user.type("A100");
        for (int i = 0; i < 4; ++i) user.acceptPrompt();
        startInvoice(user, files_, context_);
        EXPECT_TRUE(context_.entryWindowOpen);
    }
    // The scripted user held the only reference to the window.
    EXPECT_FALSE(context_.entryWindowOpen);
}

TEST_F(InvoiceTest, ACounterAtTheLargestNumberStopsTheInvoiceWithoutAWindow) {
    writeFile("aa23.yyy", "2147483647\r\n");
    user_.type("A100");
    for (int prompt = 0; prompt < 4; ++prompt) user_.acceptPrompt();
    startInvoice(user_, files_, context_);

    // Five prompts and the box: the limit is noticed only after the whole header has been asked.
    ASSERT_EQ(user_.shown().size(), 6u);
    const ScriptedUser::Shown& box = user_.shown()[5];
    EXPECT_EQ(box.kind, Kind::MessageBox);
    EXPECT_EQ(box.text, "The invoice numbers are used up: aa23.yyy holds 2147483647.");
    EXPECT_EQ(box.caption, "Invoice");
    EXPECT_EQ(box.icon, MessageIcon::Stop);
    // With no window the flag stays down, and the counter keeps its value.
    EXPECT_FALSE(context_.entryWindowOpen);
    EXPECT_EQ(readFile("aa23.yyy"), "2147483647\r\n");
}

}  // namespace
}  // namespace invoicedesk::testing
