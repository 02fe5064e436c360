/*
 * Prints an invoice, finds its record in the archive, reprints one copy and compares the two byte
 * streams. The expected reprint is built from the first print itself by swapping the few pieces
 * that differ, so the rest must match byte for byte.
 */
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "lookup/find_invoice.h"
#include "lookup/reprint.h"
#include "printing/print_invoice.h"

namespace invoicedesk::testing {
namespace {

// Changes the first match alone. The ASSERT leaves this helper but not the calling test, so a
// missing piece is reported and s stays as it was.
void replaceOnce(std::string& s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

class ReviewScratch : public TempDirTest {};

TEST_F(ReviewScratch, ReprintIsFirstPrintWithListedDifferences) {
    writeFile("aa1.yyy", AcmeSetup);
    // The archive starts without a record, so the one found below under "7" is the one
    // printInvoice adds.
    writeFile("aa22.yyy", "11");
    writeFile("aa23.yyy", "6\r\n");
    writeFile("aa21.yyy", std::string("ABC") + FE + "Widget" + FE + "5.00 2 10.00 0.83\r\n" + "BOLT" + FE +
                              "Hex bolt" + FE + "0.46 12 5.50 0.00\r\n");
    InvoiceContext invoice;
    invoice.accountNumber = "200";
    invoice.buyerName = "Bob's Garage";
    invoice.buyerAddress = "12 Oak Road";
    invoice.buyerCity = "Salem, OR";
    invoice.invoiceNumber = 7;
    invoice.invoiceDate = "3/7/1994";
    invoice.dateOrdered = "3/1/1994";
    invoice.poNumber = "PO-77";
    invoice.terms = "Net 30";
    invoice.salesman = "Sue";
    invoice.shipping = 4;
    invoice.invoiceComment = "Thank you";
    printInvoice(files_, invoice);
    std::string first = printer_.bytes();
    // Without this, second would also hold the bytes of the first print.
    printer_.clear();

    ScriptedUser user;
    InvoiceContext ctx;
    std::string copies;
    user.type("7");
    findInvoice(user, files_, ctx);
    auto view = lastView(user);
    ASSERT_NE(view, nullptr);
    user.type("1");
    reprintCopies(user, files_, *view, copies);
    const std::string second = printer_.bytes();

    // Built from single characters because a string literal would end at the NUL.
    std::string expected = std::string{'\x1b', 'C', '\0', '\x0b'} + first;
    // The literal is split after \x0e, or the "Ac" of the name would be read as more hex digits.
    replaceOnce(expected, "   \x1b\x0e" "Acme Supply", "\x1b\x0e   Acme Supply");
    replaceOnce(expected, "\x1b\x0e   PO Box 12", "   \x1b\x0ePO Box 12");
    // The first print pads the quantity to six columns, while the reprint puts six blanks before
    // it, whatever its length: "2" moves one column and "12" moves two.
    replaceOnce(expected, "     2\x1b$\x50", "      2\x1b$\x50");
    replaceOnce(expected, "    12\x1b$\x50", "      12\x1b$\x50");
    replaceOnce(expected, "ABC\x1b$", " ABC\x1b$");
    replaceOnce(expected, "BOLT\x1b$", " BOLT\x1b$");
    expected += "\r\n";
    EXPECT_EQ(second, expected);
}

}  // namespace
}  // namespace invoicedesk::testing
