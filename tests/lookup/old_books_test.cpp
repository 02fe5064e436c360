// Books users bring may hold records this program never writes: a salesman
// typed with byte 250 (the field end) in it, and damaged records. The find,
// the view and the reprint read the one record they show, and header line 1
// of the records before it, nothing else.

#include <gtest/gtest.h>

#include <algorithm>

#include "archive_fixture.h"
#include "lookup/find_invoice.h"
#include "lookup/reprint.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

const FixtureBuyer Carol{"Carol's Cafe", "",    "3 Bay St", "Erie, PA", "2/2/1994",
                         "2/1/1994",     "C-3", "Net 10",   "Jo"};
const FixtureBuyer Dave{"Dave's Deli", "",    "9 Hill Rd", "Troy, NY", "2/9/1994",
                        "2/8/1994",    "D-9", "COD",       "Al"};

// Invoice 3, whose salesman "Jo" FE "e" gives header line 2 a field too many.
std::string invoiceThreeWithFieldEndInSalesman() {
    FixtureBuyer buyer = Carol;
    buyer.salesman.append(1, FE);
    buyer.salesman.append("e");
    std::string record = recordStart("300", "3");
    record.append(headerLineTwo(buyer, "3"));
    record.append(item("1", "MUG", "Mug", "4.00", "4.00", "0.20", "1.00"));
    record.append(last("5.20"));
    return record;
}

std::string invoiceNine() {
    std::string record = recordStart("400", "9");
    record.append(headerLineTwo(Dave, "9"));
    record.append(item("3", "PIN", "Pin", "1.00", "3.00", "0.00", "2.50"));
    record.append(last("5.50"));
    return record;
}

// A record whose header line 2 and item line do not read: never the one shown.
std::string damagedInvoiceTen() {
    std::string record = recordStart("500", "10");
    record.append(headerLineTwo(Dave, "1O"));
    record.append(item("1", "X", "X", "1.0.0", "1.00", "0.00", "0.00"));
    record.append(last("1.00"));
    return record;
}

class OldBooksTest : public TempDirTest {
protected:
    OldBooksTest() {
        writeFile("aa1.yyy", AcmeSetup);
        std::string archive = "11";
        archive.append(invoiceSeven());
        archive.append(invoiceThreeWithFieldEndInSalesman());
        archive.append(invoiceNine());
        archive.append(damagedInvoiceTen());
        writeFile("aa22.yyy", archive);
    }

    std::shared_ptr<InvoiceViewModel> find(std::string typed) {
        user_.type(std::move(typed));
        findInvoice(user_, files_, invoice_);
        return lastView(user_);
    }

    ScriptedUser user_;
    InvoiceContext invoice_;
};

TEST_F(OldBooksTest, FindShowsRecordsAroundAndBeforeDamagedOnes) {
    struct Case {
        const char* typed;
        const char* buyer;
    };
    for (const Case& c : {Case{"7", "Bob's Garage"}, Case{"9", "Dave's Deli"}, Case{"3", "Carol's Cafe"}}) {
        const auto view = find(c.typed);
        ASSERT_NE(view, nullptr) << c.typed;
        EXPECT_EQ(view->invoice().record.header.buyerName, c.buyer) << c.typed;
        EXPECT_FALSE(view->invoice().record.items.empty()) << c.typed;
    }
}

TEST_F(OldBooksTest, ASalesmanHoldingTheFieldEndReadsUpToTheLastFieldEnd) {
    const auto view = find("3");
    ASSERT_NE(view, nullptr);
    const ArchiveRecord& record = view->invoice().record;
    std::string salesman = "Jo";
    salesman.append(1, FE);
    salesman.append("e");
    EXPECT_EQ(record.header.salesman, salesman);
    EXPECT_EQ(record.header.terms, "Net 10");
    EXPECT_EQ(record.header.invoiceNumber, 3);
    ASSERT_EQ(record.items.size(), 1u);
    EXPECT_EQ(record.items[0].description, "Mug");
    EXPECT_DOUBLE_EQ(record.grandTotal, 5.20);
    EXPECT_EQ(invoice_.salesman, salesman);
}

TEST_F(OldBooksTest, TheRecordWithTheFieldEndInItsSalesmanReprints) {
    const auto view = find("3");
    ASSERT_NE(view, nullptr);
    user_.type("1");
    std::string copies;
    reprintCopies(user_, files_, *view, copies);
    const std::string& page = printer_.bytes();
    EXPECT_NE(page.find("INVOICE NO:  3\r\n"), std::string::npos);
    EXPECT_NE(page.find("Mug"), std::string::npos);
    EXPECT_NE(page.find("TOTAL       $      5.20\r\n"), std::string::npos);
    EXPECT_TRUE(view->closeRequested());
}

TEST_F(OldBooksTest, TheDamagedRecordItselfStillFailsWhenShown) { EXPECT_THROW(find("10"), FileFailure); }

// Header and item lines as books typed up elsewhere hold them, each beside
// the same invoice as this program writes it: Find, the view and the reprint
// read them as that invoice (Kim's invoice of two items).
class OddLinesTest : public TempDirTest {
protected:
    OddLinesTest() { writeFile("aa1.yyy", AcmeSetup); }

    struct Lines {
        std::string number = "7";
        std::string poNumber = "PO-77";
        std::string afterNumber;  // bytes after header line 2's repeated number
        std::string description = "Widget";
    };

    static std::string recordOf(const Lines& lines) {
        FixtureBuyer buyer = BobsGarage;
        buyer.salesman = "Kim";
        buyer.poNumber = lines.poNumber;
        std::string lineTwo = headerLineTwo(buyer, lines.number);
        lineTwo.insert(lineTwo.size() - CrLf.size(), lines.afterNumber);
        return recordStart("200", lines.number) + lineTwo +
               item("2", "ABC", lines.description, "5.00", "10.00", "0.83", "4.00") + more() +
               item("12", "BOLT", "Hex bolt", "0.46", "5.50", "0.00", "4.00") + last("20.33");
    }

    // Finds the invoice in an archive of `record` alone and reprints one copy.
    std::string reprinted(const std::string& record, const std::string& number,
                          std::shared_ptr<InvoiceViewModel>& view) {
        writeFile("aa22.yyy", "11" + record);
        printer_.clear();
        user_.type(number);
        findInvoice(user_, files_, invoice_);
        view = lastView(user_);
        if (view == nullptr) return {};
        user_.type("1");
        std::string copies;
        reprintCopies(user_, files_, *view, copies);
        return printer_.bytes();
    }

    ScriptedUser user_;
    InvoiceContext invoice_;
};

TEST_F(OddLinesTest, OddHeaderAndItemLinesShowAndReprintAsTheInvoiceTheyHold) {
    const std::string fe(1, FE);
    struct Case {
        const char* rule;
        Lines odd;
        Lines clean;  // the same invoice as written here ('#' stands for byte 250)
    };
    const Case cases[] = {
        // Lines: number, PO number, after the repeated number, first description.
        {"a field end straight after the repeated number", {"7", "PO-77", fe, "Widget"}, {}},
        {"a field end and more after the repeated number",
         {"8", "PO-77", fe + "x", "Widget"},
         {"8", "PO-77", "", "Widget"}},
        {"a lone CR inside the PO number: the field up to it",
         {"7", "PO\r7781", "", "Widget"},
         {"7", "PO", "", "Widget"}},
        {"a field end inside a description: held as the character",
         {"7", "PO-77", "", "Steel" + fe + "widget"},
         {"7", "PO-77", "", "Steel#widget"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        std::shared_ptr<InvoiceViewModel> view;
        const std::string page = reprinted(recordOf(c.odd), c.odd.number, view);
        ASSERT_NE(view, nullptr);
        const ArchiveRecord& record = view->invoice().record;
        std::string description = c.clean.description;
        std::replace(description.begin(), description.end(), '#', FE);
        EXPECT_EQ(record.header.salesman, "Kim");
        EXPECT_EQ(invoice_.salesman, "Kim");
        EXPECT_EQ(record.header.poNumber, c.clean.poNumber);
        EXPECT_EQ(record.header.terms, "Net 30");
        ASSERT_EQ(record.items.size(), 2u);
        EXPECT_EQ(record.items[0].description, description);
        EXPECT_EQ(record.items[1].description, "Hex bolt");
        EXPECT_EQ(view->totals().subtotalText, "15.50");
        EXPECT_EQ(view->totals().grandTotalText, "20.33");

        std::shared_ptr<InvoiceViewModel> cleanView;
        std::string cleanPage = reprinted(recordOf(c.clean), c.clean.number, cleanView);
        std::replace(cleanPage.begin(), cleanPage.end(), '#', FE);
        EXPECT_EQ(page, cleanPage);
    }
}

TEST_F(OddLinesTest, HeaderLineTwoWithoutItsNumberFailsAndNeverTakesOneFromBeyondIt) {
    const std::string fe(1, FE);
    // Nothing after the field end: the first item line's quantity is never taken.
    for (const std::string& lineEnd :
         {std::string("\r\n"), fe + "\r\n", std::string("x\r\n"), fe + fe + "7x\r\n"}) {
        SCOPED_TRACE(lineEnd);
        // The repeated number's place: "Kim" FE, then `lineEnd` in place of "7" CR LF.
        std::string record = recordOf({});
        const std::string repeated = "Kim" + fe + "7\r\n";
        record.replace(record.find(repeated), repeated.size(), "Kim" + fe + lineEnd);
        writeFile("aa22.yyy", "11" + record);
        user_.type("7");
        try {
            findInvoice(user_, files_, invoice_);
            ADD_FAILURE() << "no failure";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), 106);
        }
    }
}

}  // namespace
}  // namespace invoicedesk::testing
