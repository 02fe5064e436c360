#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "lookup/find_invoice.h"
#include "lookup/reprint.h"

namespace invoicedesk::testing {
namespace {

const std::string UnderlineOff{"\x1b-\x00", 3};
const std::string UnderlineOn{"\x1b-\x01", 3};

std::string rule(char fill) {
    return UnderlineOff + "  " + UnderlineOn + std::string(74, fill) + "\r\n" + UnderlineOff;
}

// The foot of the reprint is that of the first print: the item area is filled
// by one line feed at a time, testing the count after each, so a record with
// more items than the area's 25 lines (from a hand-edited "aa21.yyy") still
// gets one line feed before the rules, as its first print did.
class ReviewReprintFillTest : public TempDirTest {};

TEST_F(ReviewReprintFillTest, ARecordOfTwentyFiveItemsGetsOneLineFeedBeforeTheFoot) {
    std::string archive = "11" + recordStart("200", "7") + headerLineTwo(BobsGarage, "7");
    constexpr int ItemCount = 25;
    for (int k = 1; k < ItemCount; ++k)
        archive += item("1", "ABC", "Widget", "1.00", "1.00", "0.00", "0.00") + more();
    archive += item("1", "ABC", "Widget", "1.00", "1.00", "0.00", "0.00") + last("25.00");
    writeFile("aa1.yyy", AcmeSetup);
    writeFile("aa22.yyy", archive);

    ScriptedUser user;
    InvoiceContext invoice;
    std::string copiesText;
    user.type("7");
    findInvoice(user, files_, invoice);
    auto view = lastView(user);
    ASSERT_NE(view, nullptr);
    user.type("1");
    reprintCopies(user, files_, *view, copiesText);

    // ESC $ p: 27, 36, p mod 256, p div 256.
    const std::string lastItemLine = std::string("      1") + "\x1b$\x50" + '\0' + " ABC" + "\x1b$\xb4" +
                                     '\0' + "Widget" + "\x1b$\x5f\x01" + " 1.00" + "\x1b$\x91\x01" +
                                     "     1.00\r\n";
    const std::string expectedTail = lastItemLine + "\n" + rule(' ') + rule('*') + "\r\n";
    EXPECT_NE(printer_.bytes().find(expectedTail), std::string::npos);
    EXPECT_EQ(files_.printedLines, ItemCount + 1);
}

}  // namespace
}  // namespace invoicedesk::testing
