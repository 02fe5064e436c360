#include <gtest/gtest.h>

#include <vector>

#include "data/invoice_sums.h"

namespace invoicedesk::testing {
namespace {

// Every item line carries the invoice's shipping: it counts once, from the
// line followed by the end mark, and not at all in a record cut off before it.
TEST(InvoiceSumsTest, ShippingCountsOnceFromTheLineBeforeTheEndMark) {
    InvoiceSums whole;
    whole.addItem(10, 0.5, 4, false);
    whole.addItem(20, 1.5, 4, true);
    EXPECT_EQ(whole.subtotal, 30);
    EXPECT_EQ(whole.tax, 2);
    EXPECT_EQ(whole.shipping, 4);

    InvoiceSums cutOff;
    cutOff.addItem(10, 0.5, 4, false);
    EXPECT_EQ(cutOff.subtotal, 10);
    EXPECT_EQ(cutOff.shipping, 0);

    // Items read back as values say which one the EndMark followed.
    std::vector<ArchiveItem> items(2);
    items[0].lineAmount = 1;
    items[0].shipping = 7;
    items[1].lineAmount = 2;
    items[1].shipping = 9;
    EXPECT_EQ(sumsOf(items).shipping, 0) << "cut off before its EndMark";
    items[1].followedByEndMark = true;
    const InvoiceSums read = sumsOf(items);
    EXPECT_EQ(read.subtotal, 3);
    EXPECT_EQ(read.shipping, 9);
}

// The report adds all of an account's records into one: each record's
// shipping once.
TEST(InvoiceSumsTest, TheRecordsOfAnAccountAddTheirShippingEachOnce) {
    InvoiceSums account;
    account.addItem(10, 1, 4, false);
    account.addItem(20, 2, 4, true);
    account.addItem(5, 0.5, 3, true);
    EXPECT_EQ(account.subtotal, 35);
    EXPECT_EQ(account.tax, 3.5);
    EXPECT_EQ(account.shipping, 7);
}

}  // namespace
}  // namespace invoicedesk::testing
