// Books users bring may hold records this program never writes: a salesman
// typed with byte 250 (the field end) in it, and damaged records. The find,
// the view and the reprint read the one record they show, and header line 1
// of the records before it, nothing else.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace invoicedesk::testing
