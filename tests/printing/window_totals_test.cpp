// The invoice window's totals box against the page printed and the record
// archived for the same invoice.

#include <gtest/gtest.h>

#include "invoice/invoice_fixture.h"
#include "printing/print_command.h"

namespace invoicedesk::testing {
namespace {

// What a customer is told from the window is what the page says: two ropes
// and a gallon of paint at 8.25 % make taxes of 4.94 (2.06 + 2.88, as each
// line stored them), where the rate times the taxable subtotal would say 4.95.
TEST_F(InvoiceTest, TheWindowShowsTheTotalsThePagePrintsAndTheArchiveKeeps) {
    writeSetup("0.0825");
    writeFile("aa2.yyy", "MISC\r\nROPE-10\r\nPAINT-G\r\n");
    writeFile("aa3.yyy", bytes("QQQQ\r\n"
                               "ROPE-10\xFAManila rope, 10 ft\xFA"
                               "12.50 \xFAYES\r\n"
                               "PAINT-G\xFAMarine paint, 1 gal\xFA"
                               "34.95 \xFAYES\r\n"));
    writeFile("aa22.yyy", "11");
    auto window = openInvoice();
    addLine(*window, 1, "2");
    addLine(*window, 2, "1");
    totalWith(*window, "12.50");

    const std::optional<TotalsBox> box = window->totalsBox();
    ASSERT_TRUE(box);
    std::vector<std::string> shown;
    for (std::size_t i = 5; i < box->texts.size(); ++i) shown.push_back(box->texts[i].text);
    EXPECT_EQ(shown, (std::vector<std::string>{"59.95", "4.94", "12.50", "77.39"}));

    std::string copies;
    user_.type("1");
    printCopies(user_, files_, context_, copies, *window);
    const std::string page = printer_.bytes();
    EXPECT_NE(page.find("SUBTOTAL    $     59.95\r\n"), std::string::npos);
    EXPECT_NE(page.find("TAX         $      4.94\r\n"), std::string::npos);
    EXPECT_NE(page.find("TOTAL       $     77.39\r\n"), std::string::npos);
    const std::string archive = readFile("aa22.yyy");
    EXPECT_EQ(archive.substr(archive.size() - 6), std::string(1, EM) + "77.39");
}

}  // namespace
}  // namespace invoicedesk::testing
