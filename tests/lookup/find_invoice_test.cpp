/*
 * Runs the invoice search against small archives written to a temporary directory and checks the
 * prompt, the view or message that follows, and the context left behind. An answer is queued on
 * the scripted user, findInvoice consumes it, and lastView picks up the opened view. A search
 * reads both the archive and the company setup, so the fixture writes both before a test begins.
 * The context is shared by the searches of one test, which lets a test check what one search
 * leaves for the next.
 */
#include "lookup/find_invoice.h"

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

const FixtureBuyer Alpha{"Alpha Ltd", "PO Box 5", "5 Elm St", "Dover, DE", "1/2/1994",
                         "1/1/1994",  "A-1",      "Net 10",   "Al"};
// Has the dates and order texts of Bob's Garage but another name, so the buyer's name tells which
// of the two records numbered 7 was read.
const FixtureBuyer SecondCopy{"Second copy", "", "", "", "3/7/1994", "3/1/1994", "PO-77", "Net 30", "Sue"};
const FixtureBuyer LastBuyer{"Last Buyer", "",    "9 Pine Way", "Reno, NV", "3/9/1994",
                             "3/8/1994",   "L-9", "COD",        "Lou"};

std::string recordFive() {
    return recordStart("100", "5") + headerLineTwo(Alpha, "5") +
           item("1", "NUT", "Nut", "0.10", "0.10", "0.01", "0.00") + last("0.11");
}
// Repeats the account and number of invoiceSeven and is written after it, so a search that ran on
// past its first match would show this buyer.
std::string secondSeven() {
    return recordStart("200", "7") + headerLineTwo(SecondCopy, "7") +
           item("1", "ABC", "Widget", "5.00", "5.00", "0.41", "4.00") + last("9.41");
}
// Stands last in the archive, so its grand total is ended by the end of the file and not by a line
// end. The total is 3.00 + 2.50 = 5.50.
std::string recordNine() {
    return recordStart("400", "9") + headerLineTwo(LastBuyer, "9") +
           item("3", "PIN", "Pin", "1.00", "3.00", "0.00", "2.50") + last("5.50");
}

class FindInvoiceTest : public TempDirTest {
protected:
    // The archive is the placeholder "11" followed by four records. Each record brings its own
    // leading line end, which closes the placeholder's line or the last line of the record before
    // it.
    FindInvoiceTest() {
        writeFile("aa1.yyy", AcmeSetup);
        writeFile("aa22.yyy", "11" + recordFive() + invoiceSeven() + secondSeven() + recordNine());
    }

    // The answer must be queued before the call, since findInvoice prompts while it runs.
    void find(std::string typed) {
        user_.type(std::move(typed));
        findInvoice(user_, files_, invoice_);
    }

    ScriptedUser user_;
    InvoiceContext invoice_;
};

// The buyer's name stands for the record expected, and a null name selects the checks for a failed
// search.
struct NumberCase {
    const char* rule;
    const char* typed;
    const char* buyer;  // nullptr: "CANNOT FIND"
};

TEST_F(FindInvoiceTest, TheTypedTextIsComparedAsANumberAndTheFirstRecordWins) {
    // Text that is not wholly a number counts as 0, and no record here has the number 0, so "7 "
    // and "seven" both fail. Leading blanks do no harm.
    const NumberCase cases[] = {
        {"a whole number finds the first of two records with it", "7", "Bob's Garage"},
        {"a decimal point with zeros is the same number", "7.0", "Bob's Garage"},
        {"leading blanks are skipped", " 7", "Bob's Garage"},
        {"a trailing blank makes the text no number, so 0 is looked for", "7 ", nullptr},
        {"the last record of the file is found", "9", "Last Buyer"},
        {"a number that is not in the archive", "99", nullptr},
        {"a text that is not a number", "seven", nullptr},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // With a new user for each case, shown()[0] is this case's prompt and lastView cannot
        // return a view opened by an earlier one.
        ScriptedUser user;
        InvoiceContext invoice;
        user.type(c.typed);
        findInvoice(user, files_, invoice);
        ASSERT_FALSE(user.shown().empty());
        EXPECT_EQ(user.shown()[0].caption, "Invoice Number");
        EXPECT_EQ(user.shown()[0].text, "Enter Invoice No:");
        EXPECT_EQ(user.shown()[0].capacity, 11u);
        auto view = lastView(user);
        if (c.buyer == nullptr) {
            EXPECT_EQ(view, nullptr);
            // The message quotes the text as typed, so "7 " keeps its trailing blank even though 0
            // was looked for.
            EXPECT_EQ(user.boxTexts(), std::vector<std::string>{std::string("CANNOT FIND: ") + c.typed});
            EXPECT_EQ(user.shown().back().icon, MessageIcon::Exclamation);
        } else {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->invoice().record.header.buyerName, c.buyer);
            EXPECT_EQ(view->invoice().invoiceNumberText, c.typed);
            EXPECT_TRUE(user.boxTexts().empty());
        }
        EXPECT_EQ(files_.archive.state(), TextFile::State::Closed);
    }
}

TEST_F(FindInvoiceTest, AnArchiveHoldingOnlyThePlaceholderFindsNothing) {
    writeFile("aa22.yyy", "11");
    find("7");
    EXPECT_EQ(lastView(user_), nullptr);
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"CANNOT FIND: 7"});
}

TEST_F(FindInvoiceTest, TheFirstRecordOfAnArchiveThatBeganEmptyIsFound) {
    // A new installation's archive may be 0 bytes: the first record's leading
    // line end is then the file's first line.
    writeFile("aa22.yyy", invoiceSeven());
    find("7");
    ASSERT_NE(lastView(user_), nullptr);
    EXPECT_EQ(lastView(user_)->invoice().record.items.size(), 2u);
    EXPECT_EQ(invoice_.buyerName, "Bob's Garage");
}

TEST_F(FindInvoiceTest, ALastRecordWithoutItemsIsFoundWhenItsNumberMatches) {
    writeFile("aa22.yyy", "11" + invoiceSeven() + recordStart("300", "8") + headerLineTwo(LastBuyer, "8"));
    find("8");
    ASSERT_NE(lastView(user_), nullptr);
    EXPECT_TRUE(lastView(user_)->invoice().record.items.empty());
}

TEST_F(FindInvoiceTest, AFoundInvoiceLoadsTheContextAsTheNextInvoiceSeesIt) {
    // A marker value: the search loads the company's other lines into the context but must leave
    // the name as it was.
    invoice_.companyName = "kept";
    find("7.0");
    EXPECT_EQ(invoice_.invoiceNumberText, "7.0");
    EXPECT_EQ(invoice_.invoiceNumber, 7);
    EXPECT_EQ(invoice_.accountNumber, "200");
    EXPECT_EQ(invoice_.buyerName, "Bob's Garage");
    EXPECT_EQ(invoice_.buyerPoBox, "");
    EXPECT_EQ(invoice_.buyerAddress, "12 Oak Road");
    EXPECT_EQ(invoice_.buyerCity, "Salem, OR");
    EXPECT_EQ(invoice_.companyPoBox, "PO Box 12");
    EXPECT_EQ(invoice_.companyAddress, "1 Main St");
    EXPECT_EQ(invoice_.companyCity, "Springfield, IL");
    EXPECT_EQ(invoice_.companyName, "kept");
    // The header prompts of the next invoice start with the viewed values.
    EXPECT_EQ(invoice_.invoiceDate, "3/7/1994");
    EXPECT_EQ(invoice_.dateOrdered, "3/1/1994");
    EXPECT_EQ(invoice_.poNumber, "PO-77");
    EXPECT_EQ(invoice_.terms, "Net 30");
    EXPECT_EQ(invoice_.salesman, "Sue");
    // The last item's texts and the record's totals.
    EXPECT_EQ(invoice_.quantityText, "12");
    EXPECT_EQ(invoice_.description, "Hex bolt");
    EXPECT_EQ(invoice_.unitPriceText, "0.46");
    EXPECT_EQ(invoice_.lineAmountText, "5.50");
    // The amounts add up to 10.00 + 5.50 = 15.50 and the taxes to 0.83. Both items carry the
    // shipping of 4.00, but it counts once: 15.50 + 0.83 + 4.00 = 20.33.
    EXPECT_DOUBLE_EQ(invoice_.subtotal, 15.5);
    EXPECT_EQ(invoice_.subtotalText, "15.50");
    EXPECT_EQ(invoice_.taxText, "0.83");
    EXPECT_DOUBLE_EQ(invoice_.shipping, 4.0);
    EXPECT_EQ(invoice_.shippingText, "4.00");
    EXPECT_DOUBLE_EQ(invoice_.grandTotal, 20.33);
    EXPECT_EQ(invoice_.grandTotalText, "20.33");
}

TEST_F(FindInvoiceTest, CannotFindEmptiesTheBuyerAndTheNextPromptStartsWithTheTypedText) {
    // The first search fills the context, so the second has values to empty.
    find("7");
    find("99");
    EXPECT_EQ(invoice_.invoiceNumberText, "99");
    EXPECT_EQ(invoice_.buyerName, "");
    EXPECT_EQ(invoice_.buyerAddress, "");
    EXPECT_EQ(invoice_.accountNumber, "");
    EXPECT_EQ(invoice_.invoiceNumber, 0);
    // The header texts change only when a view is built.
    EXPECT_EQ(invoice_.salesman, "Sue");

    // A cancelled prompt leaves its starting text "99" in force, so the search runs and fails
    // again. The message is then the last thing shown and the prompt the one before it.
    user_.cancelPrompt();
    findInvoice(user_, files_, invoice_);
    EXPECT_EQ(user_.shown().back().caption, "CANNOT FIND");
    const auto& prompt = user_.shown()[user_.shown().size() - 2];
    EXPECT_EQ(prompt.initialText, "99");
    EXPECT_EQ(prompt.kind, ScriptedUser::Shown::Kind::Prompt);
}

TEST_F(FindInvoiceTest, WhileAnInvoiceIsBeingEnteredTheFindLeavesItsContextAlone) {
    // This flag makes the search leave the context alone. The values below differ from those of
    // invoice 7, so an overwritten field would show.
    invoice_.entryWindowOpen = true;
    invoice_.invoiceNumberText = "43";
    invoice_.invoiceNumber = 43;
    invoice_.accountNumber = "500";
    invoice_.buyerName = "Current Buyer";
    invoice_.companyPoBox = "PO Box 1";
    invoice_.poNumber = "NEW-1";
    invoice_.salesman = "Max";
    invoice_.subtotal = 12.0;
    invoice_.shippingText = "1.50";

    find("7");
    ASSERT_NE(lastView(user_), nullptr);
    EXPECT_EQ(user_.shown()[0].initialText, "43");
    EXPECT_EQ(lastView(user_)->invoice().record.header.buyerName, "Bob's Garage");
    EXPECT_EQ(lastView(user_)->invoice().invoiceNumberText, "7");
    EXPECT_EQ(invoice_.invoiceNumberText, "43");
    EXPECT_EQ(invoice_.invoiceNumber, 43);
    EXPECT_EQ(invoice_.accountNumber, "500");
    EXPECT_EQ(invoice_.buyerName, "Current Buyer");
    EXPECT_EQ(invoice_.companyPoBox, "PO Box 1");
    EXPECT_EQ(invoice_.poNumber, "NEW-1");
    EXPECT_EQ(invoice_.salesman, "Max");
    EXPECT_DOUBLE_EQ(invoice_.subtotal, 12.0);
    EXPECT_EQ(invoice_.shippingText, "1.50");

    // A failed search would otherwise empty the buyer and set the number to 0, so this path has to
    // respect the flag too.
    find("99");
    EXPECT_EQ(user_.boxTexts().back(), "CANNOT FIND: 99");
    EXPECT_EQ(invoice_.buyerName, "Current Buyer");
    EXPECT_EQ(invoice_.invoiceNumber, 43);
}

TEST_F(FindInvoiceTest, EachViewKeepsTheInvoiceItWasOpenedWith) {
    find("7");
    find("9");
    ASSERT_EQ(user_.openedWindows().size(), 2u);
    // The second search has reloaded the shared context by now, so the first view must hold its
    // own invoice and typed number.
    auto first = std::dynamic_pointer_cast<InvoiceViewModel>(user_.openedWindows()[0]);
    EXPECT_EQ(first->invoice().record.header.buyerName, "Bob's Garage");
    EXPECT_EQ(first->invoice().invoiceNumberText, "7");
    EXPECT_EQ(lastView(user_)->invoice().record.header.buyerName, "Last Buyer");
}

TEST_F(FindInvoiceTest, AMissingFileEndsTheProgramWithCodeTwo) {
    std::filesystem::remove(dir_ / "aa1.yyy");
    try {
        // FAIL leaves the test by a return, not an exception, so the handler below sees only what
        // the search throws.
        find("99");  // also when nothing is found
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::FileNotFound);
    }
    // Now the archive is gone as well. One thing shown means that the prompt came first and the
    // failure before a view or message.
    std::filesystem::remove(dir_ / "aa22.yyy");
    ScriptedUser user;
    user.type("7");
    try {
        findInvoice(user, files_, invoice_);
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::FileNotFound);
        EXPECT_EQ(user.shown().size(), 1u);  // after the prompt
    }
}

}  // namespace
}  // namespace invoicedesk::testing
