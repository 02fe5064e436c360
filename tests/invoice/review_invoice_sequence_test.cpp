// Invoices that follow one that was abandoned: the files of the invoice in
// hand start empty whatever the one before left open.

#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace invoicedesk::testing {
namespace {

TEST_F(InvoiceTest, AnInvoiceAfterAnAbandonedOneHoldsOnlyItsOwnLines) {
    // Abandoned after a line: CLOSE without totalling, "aa21.yyy" still open.
    auto window = openInvoice();
    addLine(*window, Ham, "1");
    window->close();

    // Abandoned before the window: the account is not found.
    user_.type("nobody");
    startInvoice(user_, files_, context_);
    EXPECT_EQ(readFile("aa21.yyy"), "");

    window = openInvoice("B200");
    EXPECT_EQ(readFile("aa21.yyy"), "");
    EXPECT_EQ(readFile("lines.yyy"), "");
    EXPECT_TRUE(window->paintRows().empty());
    addLine(*window, Nails, "2");
    totalWith(*window, "");
    EXPECT_EQ(readFile("aa21.yyy"), storedLine("NAILS", "Box of nails", "5.00", "2", "10.00", "0.00"));
    EXPECT_EQ(readFile("lines.yyy"), displayLines("NAILS", "Box of nails", "5.00", "2", "10.00"));
    EXPECT_EQ(context_.subtotalText, "10.00");
    EXPECT_EQ(context_.grandTotalText, "10.00");
}

}  // namespace
}  // namespace invoicedesk::testing
