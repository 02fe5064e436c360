// What the program's own printer output looks like on paper, as the page
// model places it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "escp/interpreter.h"
#include "escp/job_name.h"
#include "printing/invoice_page_layout.h"
#include "printing/print_invoice.h"
#include "report/sales_report.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using escp::PageModel;
using escp::PlacedChar;

// The left margin the invoice and the report set: four columns of 6/60 inch.
constexpr int MarginSixtieths = 24;

// The first placed run of `text` on a line, or nullptr.
const PlacedChar* findText(const PageModel& model, std::string_view text, int page = 0) {
    // Adding text.size() to i, where subtracting it from the model's size could wrap around, keeps
    // the loop empty when the text is longer than the model.
    for (std::size_t i = 0; i + text.size() <= model.chars.size(); ++i) {
        bool match = model.chars[i].page == page;
        for (std::size_t k = 0; match && k < text.size(); ++k) {
            // The characters must be consecutive in model.chars, so callers may step along the run
            // from the returned pointer. Their line has to agree, but gaps between them do not
            // matter.
            const PlacedChar& c = model.chars[i + k];
            match = c.byte == static_cast<unsigned char>(text[k]) && c.line() == model.chars[i].line();
        }
        if (match) return &model.chars[i];
    }
    return nullptr;
}

class PrintedPagesTest : public TempDirTest {
protected:
    // Writes the standard data files, prints the standard invoice and interprets everything
    // printer_ holds so far. A test that prints twice without clearing therefore has both copies
    // in one stream.
    PageModel printStandardInvoice() {
        for (const auto& [name, content] : invoice_layout::standardFiles()) {
            // remove returns false without an error when the file is not there yet, so the first
            // call in a test works too.
            std::filesystem::remove(name);
            writeFile(name, content);
        }
        InvoiceContext invoice;
        invoice_layout::fillStandardInvoice(invoice);
        printInvoice(files_, invoice);
        return escp::interpret(printer_.bytes());
    }
};

TEST_F(PrintedPagesTest, InvoiceHeadingIsDoubleWidthAndLabelsLineUp) {
    const PageModel page = printStandardInvoice();
    EXPECT_EQ(page.pageCount, 1);
    EXPECT_EQ(page.unknownCodes, 0u);

    const PlacedChar* name = findText(page, "ACME SUPPLY");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->doubleWidth);
    EXPECT_EQ(name->x60(), MarginSixtieths + 3 * 6);  // three single-width blanks first

    const PlacedChar* invoiceNo = findText(page, "INVOICE NO:");
    ASSERT_NE(invoiceNo, nullptr);
    // INVOICE NO: has its colon ten cells further on, at 308 + 10 * 6 = 368. The two labels of 13
    // characters have to start two cells earlier, at 296, to line up with it.
    EXPECT_EQ(invoiceNo->x60(), MarginSixtieths + 308);

    // The colons of the six header labels stand in one column at 368/60 inch.
    for (std::string_view label :
         {"INVOICE NO:", "INVOICE DATE:", "DATE ORDERED:", "ACCOUNT NO:", " PO NUMBER:", "     TERMS:"}) {
        const PlacedChar* start = findText(page, label);
        ASSERT_NE(start, nullptr) << label;
        const PlacedChar& colon = *(start + (label.size() - 1));
        EXPECT_EQ(colon.x60(), MarginSixtieths + 368) << label;
    }
}

TEST_F(PrintedPagesTest, InvoiceFootHasTheUnderlinedShippingLineAfterTwentyFiveItemLines) {
    const PageModel page = printStandardInvoice();
    const PlacedChar* heading = findText(page, "QUANITY");
    const PlacedChar* subtotal = findText(page, "SUBTOTAL");
    const PlacedChar* shipping = findText(page, "SHIPPING    $ ");
    ASSERT_TRUE(heading && subtotal && shipping);
    EXPECT_TRUE(heading->underlined);
    // Item area of 25 lines, the two rules, an empty line, then the totals.
    EXPECT_EQ(subtotal->line() - heading->line(), 1 + 25 + 2 + 1);
    EXPECT_EQ(subtotal->x60(), MarginSixtieths + 311);
    for (const PlacedChar* c = shipping;
         c->line() == shipping->line() && c < page.chars.data() + page.chars.size(); ++c) {
        EXPECT_TRUE(c->underlined);
    }
    const PlacedChar* total = findText(page, "TOTAL       $ ");
    ASSERT_NE(total, nullptr);
    EXPECT_FALSE(total->underlined);
    // lineText is indexed by columns of 6/60 inch. The total starts at 24 + 311 = 335, and 335 / 6
    // is 55 in integer division. The rest of the line must match exactly, so nothing may follow
    // the amount.
    EXPECT_EQ(page.lineText(0, total->line()).substr(static_cast<std::size_t>((MarginSixtieths + 311) / 6)),
              "TOTAL       $     20.33");
}

TEST_F(PrintedPagesTest, TwoCopiesAreTwoPages) {
    // The returned model is not needed: this first copy stays in printer_, and the second is added
    // behind it.
    printStandardInvoice();
    InvoiceContext invoice;
    invoice_layout::fillStandardInvoice(invoice);
    printInvoice(files_, invoice);
    const PageModel pages = escp::interpret(printer_.bytes());
    EXPECT_EQ(pages.pageCount, 2);
    ASSERT_NE(findText(pages, "INVOICE NO:", 1), nullptr);
    // The same line number on both pages shows that the second copy starts at the same place down
    // the form as the first.
    EXPECT_EQ(findText(pages, "INVOICE NO:", 1)->line(), findText(pages, "INVOICE NO:", 0)->line());
}

TEST_F(PrintedPagesTest, JobsAreNamedAfterWhatTheyHold) {
    printStandardInvoice();
    const escp::JobName invoice = escp::jobNameOf(printer_.bytes());
    EXPECT_EQ(invoice.fileStem, "invoice-42");
    EXPECT_EQ(invoice.title, "Invoice 42");

    // Without this the invoice's bytes would still stand in front of the report.
    printer_.clear();
    writeFile("dbase.yyy", std::string("A100\r\nBOB'S BIKES") + FE + FE + "9 Elm Rd" + FE + "Dayton OH" + FE);
    writeFile("aa22.yyy", "11");
    files_.printer.create("lpt1");
    printSalesReport(files_);
    EXPECT_EQ(escp::jobNameOf(printer_.bytes()).fileStem, "report");

    // Text that is neither an invoice nor a report falls back to a general name.
    const escp::JobName other = escp::jobNameOf("\x1b@Hello\r\n\f");
    EXPECT_EQ(other.fileStem, "print");
    EXPECT_EQ(other.title, "Printed page");
}

TEST_F(PrintedPagesTest, SalesReportTitleIsDoubleWidth) {
    writeFile("aa1.yyy", "ACME SUPPLY\r\n\r\n1 Main St\r\nSpringfield IL\r\n0.05\r\nThanks");
    writeFile("dbase.yyy", std::string("A100\r\nBOB'S BIKES") + FE + FE + "9 Elm Rd" + FE + "Dayton OH" + FE);
    writeFile("aa22.yyy", "11");
    files_.printer.create("lpt1");
    printSalesReport(files_);
    const PageModel page = escp::interpret(printer_.bytes());
    // A count of zero means that the interpreter knew the control codes the report sent.
    EXPECT_EQ(page.unknownCodes, 0u);
    const PlacedChar* name = findText(page, "ACME SUPPLY");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->doubleWidth);
    EXPECT_NE(findText(page, "BOB'S BIKES"), nullptr);
}

}  // namespace
}  // namespace invoicedesk::testing
