/*
 * Checks the reprint byte for byte: a scripted user types an invoice number, findInvoice opens a
 * view of it from a temporary books folder, and reprintCopies asks for a copy count and sends the
 * page to a recording printer. The expected page is put together from printer escape sequences, so
 * a single changed byte in the layout fails the comparison. An answer has to be queued before the
 * call that asks for it, and a view found before it can be reprinted. Some tests change the books
 * in between to show what the reprint reads afresh.
 */
#include "lookup/reprint.h"

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "lookup/find_invoice.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// The reprinted page of invoice 7, written out from the page layout.
const std::string UnderlineOff{"\x1b-\x00", 3};
const std::string UnderlineOn{"\x1b-\x01", 3};
const std::string DoubleWidth{"\x1b\x0e", 2};
// ESC $ p: 27, 36, p mod 256, p div 256.
const std::string At80{"\x1b$\x50\x00", 4};
// The explicit 4 keeps the closing NUL: built from the literal alone, the string would stop after
// three bytes. 180 is below 256, so its high byte is 0; 296 below is 40 + 1 * 256.
const std::string At180{"\x1b$\xb4\x00", 4};
const std::string At296{"\x1b$\x28\x01", 4};
const std::string At308{"\x1b$\x34\x01", 4};
const std::string At311{"\x1b$\x37\x01", 4};
const std::string At351{"\x1b$\x5f\x01", 4};
const std::string At401{"\x1b$\x91\x01", 4};

// Underlining is off for the two blanks of indent, on for the 74 fill characters and off again
// after the line end, so it reaches neither the margin nor the text that follows. Blanks as fill
// give a plain drawn line.
std::string rule(char fill) {
    return UnderlineOff + "  " + UnderlineOn + std::string(74, fill) + "\r\n" + UnderlineOff;
}

// The company's second to fourth lines as printed.
struct PrintedCompanyLines {
    std::string poBox = "PO Box 12";
    std::string address = "1 Main St";
    std::string city = "Springfield, IL";
};

std::string reprintedPageOfSeven(const PrintedCompanyLines& company = {}) {
    std::string page;
    page += std::string{'\x1b', 'C', '\0', '\x0b'};  // ESC C NUL 11: page length 11 inches
    page += std::string{'\x1b', 'l', '\x04'};        // ESC l 4: left margin at column 4
    page += "\n\n" + rule(' ') + "\n";
    // The name's three blanks come after the double-width code and print wide; on the next three
    // lines they come before it. Swapping the two changes the bytes and the indent.
    page += DoubleWidth + "   Acme Supply\r\n";
    page += "   " + DoubleWidth + company.poBox + "\r\n";
    page += "   " + DoubleWidth + company.address + "\r\n";
    page += "   " + DoubleWidth + company.city + "\n\n";
    page += rule(' ') + "\n";
    page += "   SOLD TO:\r\n";
    page += At308 + "INVOICE NO:  7\r\n";
    page += "       Bob's Garage" + At296 + "INVOICE DATE:  3/7/1994\r\n";
    // The buyer has no PO box: the line starts with the position.
    page += At296 + "DATE ORDERED:  3/1/1994\r\n";
    page += "       12 Oak Road" + At308 + "ACCOUNT NO:  200\r\n";
    page += "       Salem, OR" + At308 + " PO NUMBER:  PO-77\r\n";
    page += At308 + "     TERMS:  Net 30\r\n";
    page += "\n" + rule(' ');
    page += "   " + UnderlineOn + "QUANITY     CODE         PRODUCT  DESCRIPTION        UNIT PRICE    TOTAL" +
            UnderlineOff + "\r\n";
    // Six blanks and the quantity; the code with its stored leading blank.
    page += "      2" + At80 + " ABC" + At180 + "Widget" + At351 + " 5.00" + At401 + "    10.00\r\n";
    // The six leading blanks stay six for a two-digit quantity, so the column lines up on its
    // left. The line total cannot be worked out from the printed price: 12 * 0.46 is 5.52, and the
    // page shows 5.50.
    page += "      12" + At80 + " BOLT" + At180 + "Hex bolt" + At351 + " 0.46" + At401 + "     5.50\r\n";
    page += std::string(23, '\n');  // the item area filled to 25 lines
    page += rule(' ') + rule('*') + "\r\n";
    // 15.50 is 10.00 + 5.50; with tax 0.83 and shipping 4.00 it makes the total 20.33. The amounts
    // are right-aligned in ten columns.
    page += At311 + "SUBTOTAL    $     15.50\r\n";
    page += At311 + "TAX         $      0.83\r\n";
    page += At311 + UnderlineOn + "SHIPPING    $      4.00" + UnderlineOff + "\r\n";
    page += At311 + "TOTAL       $     20.33\r\n";
    page += "\r\n" + rule(' ');
    page += "\n                 Thank you\r\n";
    page += "\x0c\r\n";
    return page;
}

class ReprintTest : public TempDirTest {
protected:
    ReprintTest() {
        writeFile("aa1.yyy", AcmeSetup);
        writeFile("aa22.yyy", archive_);
        writeFile("aa23.yyy", "7\r\n");
    }

    std::shared_ptr<InvoiceViewModel> find(std::string typed) {
        user_.type(std::move(typed));
        findInvoice(user_, files_, invoice_);
        return lastView(user_);
    }

    // copiesText_ goes in by reference and outlives the call: the answer is kept there and is the
    // start text of the next copies prompt.
    void reprint(InvoiceViewModel& view, std::string copies) {
        user_.type(std::move(copies));
        reprintCopies(user_, files_, view, copiesText_);
    }

    const std::string archive_ = "11" + invoiceSeven();
    ScriptedUser user_;
    InvoiceContext invoice_;
    std::string copiesText_;
};

TEST_F(ReprintTest, OneCopyIsThePageOfTheLayoutAndNoFileIsWritten) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    reprint(*view, "1");
    EXPECT_EQ(printer_.bytes(), reprintedPageOfSeven());
    EXPECT_EQ(readFile("aa22.yyy"), archive_);
    EXPECT_EQ(readFile("aa23.yyy"), "7\r\n");
    EXPECT_FALSE(fileExists("a1.yyy"));
    EXPECT_EQ(files_.printer.state(), TextFile::State::Closed);
    EXPECT_TRUE(view->closeRequested());
    EXPECT_EQ(user_.shown().back().caption, "Printing");
    EXPECT_EQ(user_.shown().back().text, "Print how many copies ?");
    EXPECT_EQ(user_.shown().back().capacity, 11u);
}

TEST_F(ReprintTest, TheViewAndTheReprintCutTheCompanyLinesAsTheFirstPrintDoes) {
    // The first print shows at most 24 characters of the second to fourth
    // lines; the name is printed whole.
    writeFile(
        "aa1.yyy",
        "Acme Supply and Hardware Wholesale\r\nPO Box 1234567890123456789\r\n"
        "1234 Long Industrial Parkway Suite 100\r\nSpringfield, Sangamon County, IL\r\n0.0825\r\nThank you");
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    // The box line has 26 characters, "PO Box " and 19 digits, so the cut to 24 leaves 17 digits.
    // The name has 34 and stays whole, in the view as on paper.
    const PrintedCompanyLines cut{"PO Box 12345678901234567", "1234 Long Industrial Par",
                                  "Springfield, Sangamon Co"};
    const auto& texts = view->texts();
    EXPECT_EQ(texts[0].text, "Acme Supply and Hardware Wholesale");
    EXPECT_EQ(texts[1].text, cut.poBox);
    EXPECT_EQ(texts[2].text, cut.address);
    EXPECT_EQ(texts[3].text, cut.city);
    reprint(*view, "1");
    std::string expected = reprintedPageOfSeven(cut);
    const std::string name = "   Acme Supply\r\n";
    // If the layout no longer held the name line, find would give npos and replace would throw, so
    // the test cannot go on with an unaltered page.
    expected.replace(expected.find(name), name.size(), "   Acme Supply and Hardware Wholesale\r\n");
    EXPECT_EQ(printer_.bytes(), expected);
}

TEST_F(ReprintTest, EveryCopyIsTheWholePageAgain) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    reprint(*view, "2");
    EXPECT_EQ(printer_.bytes(), reprintedPageOfSeven() + reprintedPageOfSeven());
    EXPECT_EQ(copiesText_, "2");
    EXPECT_TRUE(view->closeRequested());
}

TEST_F(ReprintTest, AStopEndsTheReprintAfterTheCopyInHandAndTheViewCloses) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    // The stop comes with the third step call, when two copies are out, and no step follows it.
    // The view closes as after a full run although three copies are missing; the box is what tells
    // the user so.
    user_.stopAtStep(3);
    reprint(*view, "5");
    EXPECT_EQ(printer_.bytes(), reprintedPageOfSeven() + reprintedPageOfSeven());
    EXPECT_EQ(user_.stepCalls(), 3);
    EXPECT_EQ(user_.progressCalls()[1].text, "Printing copy 1 of 5");
    EXPECT_FALSE(printer_.jobOpen());
    EXPECT_TRUE(view->closeRequested());
    EXPECT_EQ(readFile("aa22.yyy"), archive_);
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"Printing: Printed 2 of 5 copies of invoice 7."});
    EXPECT_EQ(user_.shown().back().icon, MessageIcon::Information);
}

TEST_F(ReprintTest, TheCopiesPromptStartsWithTheLastAnswerAndCancelPrintsNothing) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    copiesText_ = "1";
    user_.cancelPrompt();
    // Counted after the find, which has shown its own prompt by then: the one entry added is the
    // copies prompt alone.
    const std::size_t from = user_.shown().size();
    reprintCopies(user_, files_, *view, copiesText_);
    ASSERT_EQ(user_.shown().size(), from + 1) << "Cancel shows no box";
    EXPECT_EQ(user_.shown().back().initialText, "1");
    EXPECT_EQ(copiesText_, "1");
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_EQ(files_.printer.state(), TextFile::State::Closed);
    EXPECT_FALSE(view->closeRequested());
}

struct CopiesCase {
    const char* rule;
    const char* answer;
    bool viewCloses;
};

// Two outcomes share the empty page. Text that does not read as a number counts like 0 and closes
// the view without a box. A number that is no copy count, such as 1.5, -2 or 32768, one past the
// limit, brings the box and leaves the view open for another try.
TEST_F(ReprintTest, AnAnswerThatIsNotAWholeNumberOfCopiesPrintsNothing) {
    const CopiesCase cases[] = {
        {"0 closes the view", "0", true},
        {"an empty answer closes the view", "", true},
        {"a text that is not a number closes the view", "two", true},
        {"a trailing blank makes no number", "2 ", true},
        {"a fraction is refused", "1.5", false},
        {"a negative number is refused", "-2", false},
        {"more than 32767 is refused", "32768", false},
    };
    for (const CopiesCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ScriptedUser user;
        InvoiceContext invoice;
        user.type("7");
        findInvoice(user, files_, invoice);
        auto view = lastView(user);
        ASSERT_NE(view, nullptr);
        user.type(c.answer);
        std::string copies;
        reprintCopies(user, files_, *view, copies);
        EXPECT_EQ(printer_.bytes(), "");
        EXPECT_EQ(files_.printer.state(), TextFile::State::Closed);
        EXPECT_EQ(view->closeRequested(), c.viewCloses);
        if (c.viewCloses) {
            EXPECT_TRUE(user.boxTexts().empty());
        } else {
            EXPECT_EQ(user.boxTexts(),
                      std::vector<std::string>{
                          "Printing: Nothing was printed: give a whole number of copies from 1 to "
                          "32767."});
            EXPECT_EQ(user.shown().back().icon, MessageIcon::Exclamation);
        }
    }
}

TEST_F(ReprintTest, ARecordClearedFromTheArchivePrintsNothingAndTheViewStays) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    // Only the two leading bytes of the archive are left. The view still holds the invoice, yet
    // nothing prints: the reprint looks the record up again by its number and does not print from
    // the view.
    writeFile("aa22.yyy", "11");
    reprint(*view, "1");
    EXPECT_EQ(printer_.bytes(), "");
    EXPECT_EQ(user_.boxTexts(), std::vector<std::string>{"CANNOT FIND: 7"});
    EXPECT_FALSE(view->closeRequested());
    EXPECT_EQ(files_.printer.state(), TextFile::State::Closed);
}

TEST_F(ReprintTest, TheOlderOfTwoViewsReprintsItsOwnInvoice) {
    writeFile("aa22.yyy", archive_ + recordStart("400", "9") +
                              headerLineTwo({"Last Buyer", "", "9 Pine Way", "Reno, NV", "3/9/1994",
                                             "3/8/1994", "L-9", "COD", "Lou"},
                                            "9") +
                              item("3", "PIN", "Pin", "1.00", "3.00", "0.00", "2.50") + last("5.50"));
    // Invoice 9 is now the one found last. The page must still be that of 7, because the reprint
    // goes by the view it is given.
    auto older = find("7");
    auto later = find("9");
    ASSERT_NE(older, nullptr);
    ASSERT_NE(later, nullptr);
    reprint(*older, "1");
    EXPECT_EQ(printer_.bytes(), reprintedPageOfSeven());
}

TEST_F(ReprintTest, AReprintPrintsTheFirstOfTwoRecordsWithItsNumber) {
    writeFile("aa22.yyy", archive_ + recordStart("200", "7") + headerLineTwo(BobsGarage, "7") +
                              item("1", "XYZ", "Other", "1.00", "1.00", "0.00", "0.00") + last("1.00"));
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    reprint(*view, "1");
    EXPECT_EQ(printer_.bytes(), reprintedPageOfSeven());
}

TEST_F(ReprintTest, ATruncatedRecordPrintsTheItemsThereAreAndEnds) {
    // The file ends after the first item line of a record that had two.
    writeFile("aa22.yyy", "11" + recordStart("200", "7") + headerLineTwo(BobsGarage, "7") +
                              item("2", "ABC", "Widget", "5.00", "10.00", "0.83", "4.00") + more());
    // The item line announces another, but the file stops there. Find and reprint both take this
    // for the end of the items, and the subtotal covers what was read: 10.00, not the 15.50 of the
    // full invoice.
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    reprint(*view, "1");
    const std::string& page = printer_.bytes();
    EXPECT_NE(page.find("      2" + At80 + " ABC"), std::string::npos);
    EXPECT_NE(page.find(At311 + "SUBTOTAL    $     10.00\r\n"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 3), "\x0c\r\n");
    EXPECT_TRUE(view->closeRequested());
}

TEST_F(ReprintTest, ACompanySetupRemovedMeanwhileEndsTheProgramWithCodeTwo) {
    auto view = find("7");
    ASSERT_NE(view, nullptr);
    // The setup goes after the view is open, so the failure shows that the reprint reads it again.
    // That read has to come before the first byte is sent, or part of a page would be printed.
    std::filesystem::remove(dir_ / "aa1.yyy");
    try {
        reprint(*view, "1");
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::FileNotFound);
        EXPECT_EQ(printer_.bytes(), "");
    }
}

}  // namespace
}  // namespace invoicedesk::testing
