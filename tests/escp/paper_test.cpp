// The paper pages are drawn on: which one the system has, where the printer's
// page goes on it, and, through escp-render and pdftoppm, that nothing of an
// invoice or a report is cut off on A4 or Letter.

#include "escp/paper.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "printing/invoice_page_layout.h"
#include "printing/print_invoice.h"
#include "report/sales_report.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using escp::PagePlacement;
using escp::PaperSize;

// The order is PAPERSIZE, the file named by PAPERCONF, /etc/papersize, then letter. A PAPERCONF
// file that is missing or holds no word leads straight to letter; it does not fall back to
// /etc/papersize, which says a4 here.
TEST(SystemPaper, IsDecidedAsPaperconfDecidesIt) {
    // The name is the first word outside a comment, with blanks, tabs and empty lines before it
    // skipped: "  \n\tlegal  # ann's" gives legal.
    const std::map<std::string, std::string> files = {
        {"/etc/papersize", "# the system's paper\na4\n"},
        {"/home/ann/paper", "  \n\tlegal  # ann's\n"},
        {"/home/ann/comments", "# nothing but a comment\n"},
    };
    // The reader is passed in, so the machine's own paper settings have no influence; nullopt
    // tells systemPaperName that a file cannot be read.
    const auto read = [&](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    struct Case {
        const char* rule;
        const char* papersize;
        const char* paperconf;
        const char* name;
    };
    const Case cases[] = {
        {"PAPERSIZE first", "letter", "/home/ann/paper", "letter"},
        {"an empty PAPERSIZE is not set", "", nullptr, "a4"},
        {"then the file PAPERCONF names, its first word", nullptr, "/home/ann/paper", "legal"},
        {"without PAPERCONF, /etc/papersize", nullptr, nullptr, "a4"},
        {"a file with no word: letter", nullptr, "/home/ann/comments", "letter"},
        {"a file that cannot be read: letter", nullptr, "/home/ann/missing", "letter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escp::systemPaperName(c.papersize, c.paperconf, read), c.name) << c.rule;
    const auto nothing = [](const std::string&) { return std::optional<std::string>(); };
    EXPECT_EQ(escp::systemPaperName(nullptr, nullptr, nothing), "letter");
    // Names in any letter case; others are no paper of ours.
    EXPECT_TRUE(escp::paperNamed("A4"));
    EXPECT_FALSE(escp::paperNamed("a5"));
}

// A page that does not fit inside the paper less 0.25 in on each side is scaled by the smaller of
// the two ratios, and what is left over is shared evenly. A page of exactly the paper's size is
// the exception: it stays at 0, 0 with scale 1.
TEST(PagePlacementOnPaper, WholeInsideTheQuarterInchEdgeCentredAndOnlyEverSmaller) {
    struct Case {
        const char* rule;
        PaperSize page;
        PaperSize paper;
        PagePlacement expected;
    };
    // A4 less the edges is 7.77 x 11.19 in: the width is what does not fit.
    const double a4Scale = (210.0 / 25.4 - 0.5) / 8.5;
    // For A4 the scale is 7.768 / 8.5 = 0.914; the page is then 10.05 in high, which leaves about
    // 0.82 in above it. For the 12 in form, height gives 10.5 / 12 = 0.875 and width 8 / 8.5 =
    // 0.941, so height decides and the left margin becomes 0.53 in.
    const Case cases[] = {
        {"a page of the paper's size is drawn as it is",
         escp::LetterPaper,
         escp::LetterPaper,
         {escp::LetterPaper, 0, 0, 1}},
        {"on A4 the width decides the scale",
         escp::LetterPaper,
         escp::A4Paper,
         {escp::A4Paper, 0.25, (297.0 / 25.4 - 11.0 * a4Scale) / 2, a4Scale}},
        {"on Legal the page is narrowed by the edges and centred down",
         escp::LetterPaper,
         escp::LegalPaper,
         {escp::LegalPaper, 0.25, (14.0 - 11.0 * 8.0 / 8.5) / 2, 8.0 / 8.5}},
        {"a short form fits without scaling and is centred",
         {8.5, 5.5},
         {9.5, 11.0},
         {{9.5, 11.0}, 0.5, 2.75, 1}},
        {"a form longer than the paper is scaled by its height",
         {8.5, 12.0},
         escp::LetterPaper,
         {escp::LetterPaper, (8.5 - 8.5 * 10.5 / 12.0) / 2, 0.25, 10.5 / 12.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const PagePlacement placed = escp::placePage(c.page, c.paper);
        EXPECT_NEAR(placed.left, c.expected.left, 1e-9);
        EXPECT_NEAR(placed.top, c.expected.top, 1e-9);
        EXPECT_NEAR(placed.scale, c.expected.scale, 1e-9);
        EXPECT_EQ(placed.paper.width, c.expected.paper.width);
    }
}

// The bounds of the inked (not white) pixels of an image.
struct InkBounds {
    // -1 means that no ink was found, which the rendering test checks before it trusts the bounds.
    // The right and bottom values are the last inked pixels themselves, not one past them.
    int left = -1, top = -1, right = -1, bottom = -1;
};

InkBounds inkOf(const QImage& image) {
    InkBounds ink;
    // Grey levels from 250 up count as bare paper, so an almost white pixel does not widen the
    // bounds.
    constexpr int White = 250;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= White) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.right < x) ink.right = x;
            // Rows are visited from top to bottom, so the first inked row is the top and the
            // latest one the bottom; columns start again in each row and need real comparisons.
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    }
    return ink;
}

class PaperRenderingTest : public TempDirTest {
protected:
    std::string printInvoice() {
        // The files are removed and written again on each call, because printReport calls this a
        // second time and must not start from what the first print left.
        for (const auto& [name, content] : invoice_layout::standardFiles()) {
            std::filesystem::remove(name);
            writeFile(name, content);
        }
        InvoiceContext invoice;
        invoice_layout::fillStandardInvoice(invoice);
        // The namespace is needed: inside the class the plain name finds this member function,
        // which takes no arguments.
        invoicedesk::printInvoice(files_, invoice);
        return printer_.bytes();
    }
    std::string printReport() {
        // Called for the data files it leaves behind. The accounts are then replaced, and the
        // printer is cleared so that the invoice's bytes do not end up in the report.
        printInvoice();
        writeFile("dbase.yyy", std::string("A100\r\nBOB'S BIKES") + FE + "PO Box 7" + FE + "9 Elm Rd" + FE +
                                   "Dayton OH" + FE + "\r\nB200\r\nWIDE WORLD WHOLESALE AND SONS" + FE + FE +
                                   "1 Long Rd" + FE + "Far OH" + FE + "\r\n");
        printer_.clear();
        files_.printer.create("lpt1");
        printSalesReport(files_);
        return printer_.bytes();
    }
    static int run(const std::string& command) {
        // std::system returns a wait status, not an exit code. A command ended by a signal gives
        // -1, so it can never pass for the 0 that the callers expect.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The page on the paper that escp-render gives the PDF, as a printer would
// print it: every inked pixel at least 0.2 in inside the paper's edges.
TEST_F(PaperRenderingTest, OnA4AndLetterNothingOfAnInvoiceOrAReportIsCutOff) {
    ASSERT_EQ(run("command -v pdftoppm >/dev/null"), 0) << "pdftoppm (poppler-utils) is needed: "
                                                           "scripts/install-deps.sh test";
    writeFile("invoice.prn", printInvoice());
    writeFile("report.prn", printReport());
    constexpr int DotsPerInch = 100;
    // At 100 dots per inch this is 20 pixels, a little less than the 0.25 in edge that scaled
    // pages keep, which leaves room for rounding to pixels.
    constexpr double InsideInches = 0.2;
    const std::map<std::string, PaperSize> papers = {{"a4", escp::A4Paper}, {"letter", escp::LetterPaper}};
    for (const char* job : {"invoice", "report"}) {
        for (const auto& [name, paper] : papers) {
            SCOPED_TRACE(std::string(job) + " on " + name);
            const std::string pdf = std::string(job) + "-" + name + ".pdf";
            ASSERT_EQ(run(std::string("'") + ESCP_RENDER + "' --paper " + name + " --table 1252 --pdf " +
                          pdf + " " + job + ".prn 2>/dev/null"),
                      0);
            // Only the first page is drawn. pdftoppm pads page numbers to the width of the last
            // one, so the name page-1.png holds for a PDF of up to nine pages.
            ASSERT_EQ(run("pdftoppm -r " + std::to_string(DotsPerInch) + " -f 1 -l 1 -png " + pdf + " page"),
                      0);
            const QImage page(QStringLiteral("page-1.png"));
            ASSERT_FALSE(page.isNull());
            // The PDF's page is the paper.
            EXPECT_NEAR(page.width(), paper.width * DotsPerInch, 1);
            // One pixel of tolerance is needed because A4 is not a whole number of pixels: 826.8
            // by 1169.3.
            EXPECT_NEAR(page.height(), paper.height * DotsPerInch, 1);
            const InkBounds ink = inkOf(page);
            ASSERT_GE(ink.left, 0) << "nothing drawn";
            const double inside = InsideInches * DotsPerInch;
            EXPECT_GE(ink.left, inside);
            EXPECT_GE(ink.top, inside);
            EXPECT_LE(ink.right, page.width() - 1 - inside);
            EXPECT_LE(ink.bottom, page.height() - 1 - inside);
            // Without the removal, a later round that produced no picture would be judged by this
            // one.
            std::filesystem::remove("page-1.png");
        }
    }
}

}  // namespace
}  // namespace invoicedesk::testing
