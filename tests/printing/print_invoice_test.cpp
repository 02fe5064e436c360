/*
 * Prints invoices through printInvoice into a temporary directory and compares the printer's
 * bytes, the archive "aa22.yyy" and the counter "aa23.yyy" with text put together from
 * invoice_page_layout.h. The fixture lays the standard files and a filled context; a test changes
 * one of them, prints, and reads back what is on disk and at the printer. The later tests swap in
 * a printer or a file system that fails at a chosen call and check the order the print keeps:
 * record, then counter, then the foot of the page. A print appends to the archive and the
 * printer's bytes add up, so loops put both back wherever they compare them whole.
 */
#include "printing/print_invoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/data_files.h"
#include "invoice/invoice_numbering.h"
#include "invoice/start_invoice.h"
#include "invoice_page_layout.h"
#include "support/faulty_file_system.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

using namespace invoice_layout;

// Starts each test with the counter at 41 on disk and invoice 42 in the context, the state just
// before that invoice is first printed.
class PrintInvoiceTest : public TempDirTest {
protected:
    PrintInvoiceTest() {
        writeStandardFiles();
        fillStandardInvoice(invoice_);
    }

    // Puts the starting files back between prints of one test. Each is removed first, so a print
    // works on new files and not on those the last one left read-only and hidden; removing a file
    // that is not there is no error.
    void writeStandardFiles() {
        for (const auto& [name, content] : standardFiles()) {
            std::filesystem::remove(name);
            writeFile(name, content);
        }
    }

    // Replaces the two standard item lines. The strings are joined as they are, so each must bring
    // its own CR LF.
    void storeLines(const std::vector<std::string>& lines) {
        std::string content;
        for (const std::string& line : lines) content += line;
        writeFile("aa21.yyy", content);
    }

    // The print also writes to this context: it refreshes the company fields from the setup and
    // leaves the last item line in the line fields. A second print in the same test starts from
    // those values.
    InvoiceContext invoice_;
};

// The standard invoice: two stored lines, 10.00 taxed 0.83 and 5.50 untaxed,
// shipping 4.00.
TEST_F(PrintInvoiceTest, TwoLineInvoicePrintsTheWholePageArchivesTheRecordAndCountsIt) {
    // Differs from the "1 Main St" in "aa1.yyy", so the page can match only if the print reads the
    // setup again instead of trusting the context.
    invoice_.companyAddress = "an address from before the setup changed";
    printInvoice(files_, invoice_);

    // The item area is filled to 25 lines: two items leave 23 line feeds. The foot adds up as
    // 10.00 + 5.50 = 15.50, and 15.50 + 0.83 + 4.00 = 20.33.
    const std::string page = companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                             BoltLine + LabourLine + std::string(23, '\n') +
                             foot("    15.50", "     0.83", "     4.00", "    20.33");
    EXPECT_EQ(printer_.bytes(), page);
    EXPECT_EQ(readFile("aa22.yyy"),
              "11" + record(HeaderLine2, ArchivedBolt + RM + RM + "\r\n" + ArchivedLabour + EM + "20.33"));
    EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::ReadOnly | attribute::Hidden);
    EXPECT_EQ(attributesOf("aa23.yyy"), attribute::ReadOnly | attribute::Hidden);
    EXPECT_EQ(files_.printedLines, 25);
    // The company lines come from the setup as it is now; the last line read
    // back stays in the line fields; "aa21.yyy" is closed and unchanged.
    EXPECT_EQ(invoice_.companyAddress, "1 Main St");
    // "MISC" and 5.50 belong to the second stored line, the last one the print reads.
    EXPECT_EQ(invoice_.productCode, "MISC");
    EXPECT_DOUBLE_EQ(invoice_.lineAmount, 5.5);
    EXPECT_EQ(files_.invoiceLines.state(), TextFile::State::Closed);
    EXPECT_EQ(readFile("aa21.yyy"), StoredBolt + StoredLabour);
    // The print leaves the printer job open. Ending it is the caller's part, which lets
    // printCopies put several copies into one job.
    EXPECT_EQ(files_.printer.state(), TextFile::State::Writing);
}

// Archives whose records the readers stop before or never see as records: a
// byte 26 inside record 41, LF-only line ends. The numbering sees every
// record, and the first print writes the byte 26 out of the archive (its old
// bytes kept in backup/) before the new record goes after all of them.
TEST_F(PrintInvoiceTest, OldArchivesNumberTheNextInvoiceAboveEveryRecordAndKeepEveryRecordWhole) {
    // Builds records that differ only in their number. The total agrees with the lines: 10 + 3.5 +
    // 0.83 tax + 4 shipping = 18.33.
    const auto encoded = [](std::int32_t number) {
        return encodeArchiveRecord(ArchiveRecord{
            {"A100", number, "Bob", "", "1 Road", "Town", "3/7/1994", "3/1/1994", "PO", "Net 30", "Sam"},
            {{2, " ABC", "Widget", 5, 10, 0.83, 4}, {1, " MISC", "Crate", 3.5, 3.5, 0, 4}},
            18.33});
    };
    const std::string forty = encoded(40);
    const std::string fortyOne = encoded(41);
    const std::string fortyTwo = encoded(42);
    // The byte 26 goes in just before the second item of record 41, so a reader that stops there
    // has half of that record and none of 42. Were the text not found, substr(half) would throw
    // and the test would fail at once.
    const std::size_t half = fortyOne.find(" 1 MISC");
    std::string lfOnly = "11" + forty + fortyOne + fortyTwo;
    std::erase(lfOnly, '\r');
    // The counter is 41, empty or 0 here, below the highest archived number in each case, so 43
    // can come only from the 42 found in the archive.
    const struct {
        const char* rule;
        std::string archive;
        std::string counter;
    } cases[] = {
        {"a byte 26 inside record 41, the counter at 41 (a power cut before it was written)",
         "11" + forty + fortyOne.substr(0, half) + "\x1A" + fortyOne.substr(half) + fortyTwo, "41\r\n"},
        {"a byte 26 inside record 41, the counter empty",
         "11" + forty + fortyOne.substr(0, half) + "\x1A" + fortyOne.substr(half) + fortyTwo, ""},
        {"LF-only line ends, the counter empty", lfOnly, ""},
        {"LF-only line ends, the counter at 0", lfOnly, "0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A backup left by the case before would make the check for its existence below
        // meaningless.
        std::filesystem::remove_all("backup");
        writeFile("aa22.yyy", c.archive);
        writeFile("aa23.yyy", c.counter);
        invoice_.invoiceNumber = readInvoiceNumbering(files_).last() + 1;
        EXPECT_EQ(invoice_.invoiceNumber, 43);
        printInvoice(files_, invoice_);

        // The old archive as it must survive: without its byte 26 but otherwise unchanged, so
        // LF-only line ends are not turned into CR LF.
        std::string kept = c.archive;
        std::erase(kept, '\x1A');
        const std::string archive = readFile("aa22.yyy");
        EXPECT_EQ(archive.substr(0, kept.size()), kept);
        EXPECT_EQ(archive.substr(kept.size(), 11), "\r\n" + std::string(1, RM) + "A100" + FE + "43\r");
        EXPECT_EQ(readInvoiceNumbering(files_).last(), 43);
        // The sizes differ only if a byte 26 was erased. A backup is expected in just those cases;
        // the LF-only archives are appended to without one.
        const bool heldByte26 = kept.size() != c.archive.size();
        EXPECT_EQ(std::filesystem::exists("backup"), heldByte26);
        if (!heldByte26) continue;
        EXPECT_EQ(readFile("backup/aa22-19940307-120000.yyy"), c.archive);
        // Record 41 reads whole, and the new record is found after it.
        const std::optional<ArchiveRecord> found = findArchivedInvoice(files_.archive, 41);
        // ASSERT, because the next line dereferences the result. Encoding the record again and
        // comparing it with the original bytes shows that both of its items were read, including
        // the one behind the former byte 26.
        ASSERT_TRUE(found);
        EXPECT_EQ(encodeArchiveRecord(*found), fortyOne);
        ASSERT_TRUE(findArchivedInvoice(files_.archive, 43));
    }
}

// One item leaves 25 - 1 = 24 line feeds, and the total is 10.00 + 0.83 + 4.00 = 14.83.
TEST_F(PrintInvoiceTest, OneItemIsFollowedByTwentyFourLineFeeds) {
    storeLines({StoredBolt});
    printInvoice(files_, invoice_);
    EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                                    BoltLine + std::string(24, '\n') +
                                    foot("    10.00", "     0.83", "     4.00", "    14.83"));
    // One item: EndMark and the grand total, no RecordMark pair.
    EXPECT_EQ(readFile("aa22.yyy"), "11" + record(HeaderLine2, ArchivedBolt + EM + "14.83"));
}

// 25 is the height the fill aims at, not a limit on items. With 24 items the fill is 25 - 24 = 1
// line feed; with 26 the difference is -1, yet one line feed is still sent and all 26 items are
// printed.
TEST_F(PrintInvoiceTest, ItemAreaFillStopsAtTwentyFiveLines) {
    struct Case {
        const char* rule;
        int storedLines;
        int lineFeeds;
    };
    for (const Case& c : {Case{"24 items leave one line feed", 24, 1},
                          Case{"a hand-edited file with more lines than the area still gets one", 26, 1}}) {
        SCOPED_TRACE(c.rule);
        printer_.clear();
        storeLines(std::vector<std::string>(static_cast<std::size_t>(c.storedLines), StoredBolt));
        printInvoice(files_, invoice_);
        std::string items;
        for (int i = 0; i < c.storedLines; ++i) items += BoltLine;
        // 24 lines give 24 x 10.00 = 240.00 and 24 x 0.83 = 19.92, with shipping 263.92; 26 lines
        // give 260.00, 21.58 and 285.58.
        const std::string subtotal = c.storedLines == 24 ? "   240.00" : "   260.00";
        const std::string tax = c.storedLines == 24 ? "    19.92" : "    21.58";
        const std::string total = c.storedLines == 24 ? "   263.92" : "   285.58";
        EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                                        items + std::string(static_cast<std::size_t>(c.lineFeeds), '\n') +
                                        foot(subtotal, tax, "     4.00", total));
        // 24 + 1 = 25 lines, but 26 + 1 = 27: the count goes past the area when the items do.
        EXPECT_EQ(files_.printedLines, c.storedLines + c.lineFeeds);
    }
}

// The pair of record marks stands between items, so three items have two pairs, and the end mark
// comes once, before the total: 25.50 + 1.66 + 4.00 = 31.16.
TEST_F(PrintInvoiceTest, ThreeItemsEndTwoArchivedLinesWithRecordMarkPairsAndTheLastWithEndMark) {
    storeLines({StoredBolt, StoredLabour, StoredBolt});
    printInvoice(files_, invoice_);
    EXPECT_EQ(readFile("aa22.yyy"),
              "11" + record(HeaderLine2, ArchivedBolt + RM + RM + "\r\n" + ArchivedLabour + RM + RM + "\r\n" +
                                             ArchivedBolt + EM + "31.16"));
    EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                                    BoltLine + LabourLine + BoltLine + std::string(22, '\n') +
                                    foot("    25.50", "     1.66", "     4.00", "    31.16"));
}

TEST_F(PrintInvoiceTest, EmptyHeaderFieldsKeepTheBlockShape) {
    struct Case {
        const char* rule;
        std::string setupPoBox;
        std::string buyerName;
        std::string buyerPoBox;
        std::string companyPoBoxLine;
        std::string nameLine;
        std::string dateOrderedLine;
        std::string headerLine2;
    };
    const std::vector<Case> cases = {
        {"an empty company PO box prints an empty line", "", "BOB'S BIKES", "PO Box 7", "\r\n", NameLine,
         DateOrderedLine, HeaderLine2},
        {"an empty buyer PO box starts the DATE ORDERED line with the position code", "PO Box 12",
         "BOB'S BIKES", "", CompanyPoBoxLine, NameLine, at(40, 1) + "DATE ORDERED:  3/1/1994\r\n",
         std::string("BOB'S BIKES") + FE + FE + "9 Elm Rd" + FE + "Dayton OH" + FE + "3/7/1994" + FE +
             "3/1/1994" + FE + "PO-55" + FE + "Net 30" + FE + "SAM" + FE + "42\r\n"},
        {"an empty buyer name prints one blank", "PO Box 12", "", "PO Box 7", CompanyPoBoxLine,
         "        " + at(40, 1) + "INVOICE DATE:  3/7/1994\r\n", DateOrderedLine,
         std::string(1, FE) + "PO Box 7" + FE + "9 Elm Rd" + FE + "Dayton OH" + FE + "3/7/1994" + FE +
             "3/1/1994" + FE + "PO-55" + FE + "Net 30" + FE + "SAM" + FE + "42\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each print appends its record, so the archive goes back to the placeholder before the
        // whole file is compared.
        std::filesystem::remove("aa22.yyy");
        writeFile("aa22.yyy", "11");
        writeFile("aa1.yyy", "ACME SUPPLY\r\n" + c.setupPoBox +
                                 "\r\n1 Main St\r\nSpringfield IL\r\n0.0825\r\n" +
                                 "Thank you for your business");
        printer_.clear();
        invoice_.buyerName = c.buyerName;
        invoice_.buyerPoBox = c.buyerPoBox;
        printInvoice(files_, invoice_);
        EXPECT_EQ(printer_.bytes(), companyBlock(c.companyPoBoxLine) +
                                        buyerBlock(c.nameLine, c.dateOrderedLine) + BoltLine + LabourLine +
                                        std::string(23, '\n') +
                                        foot("    15.50", "     0.83", "     4.00", "    20.33"));
        EXPECT_EQ(readFile("aa22.yyy"), "11" + record(c.headerLine2, ArchivedBolt + RM + RM + "\r\n" +
                                                                         ArchivedLabour + EM + "20.33"));
    }
}

TEST_F(PrintInvoiceTest, CompanyLinesUnderTheNameArePrintedAsTheWindowShowsThem) {
    // The window shows at most 24 characters of a company line.
    writeFile("aa1.yyy",
              "ACME SUPPLY\r\nPO Box 12\r\n1234 Long Industrial Parkway Suite 100\r\nSpringfield IL\r\n"
              "0.0825\r\n" +
                  Comment);
    printInvoice(files_, invoice_);
    // "1234 Long Industrial Par" is the first 24 characters of the address.
    EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine, "1234 Long Industrial Par") +
                                    buyerBlock(NameLine, DateOrderedLine) + BoltLine + LabourLine +
                                    std::string(23, '\n') +
                                    foot("    15.50", "     0.83", "     4.00", "    20.33"));
    // The cut is made for the page alone; the context keeps the address whole.
    EXPECT_EQ(invoice_.companyAddress, "1234 Long Industrial Parkway Suite 100");
}

// Behind an indent of four blanks the quantity has a width of three: 2 is printed as "  2", while
// 1234 takes four places and pushes nothing out, the column after it being set by a position code.
// The stored amounts are 1.00 and 1234 x 0.50 = 617.00.
TEST_F(PrintInvoiceTest, QuantitiesAreRightAlignedInThreeAndNeverCut) {
    storeLines({std::string("NUT") + FE + "Hex nut" + FE + "0.50 2 1.00 0.00\r\n",
                std::string("NUT") + FE + "Hex nut" + FE + "0.50 1234 617.00 0.00\r\n"});
    printInvoice(files_, invoice_);
    const std::string two = "      2" + at(80, 0) + "NUT" + at(180, 0) + "Hex nut" + at(95, 1) + " 0.50" +
                            at(145, 1) + "     1.00\r\n";
    const std::string many = "    1234" + at(80, 0) + "NUT" + at(180, 0) + "Hex nut" + at(95, 1) + " 0.50" +
                             at(145, 1) + "   617.00\r\n";
    EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) + two +
                                    many + std::string(23, '\n') +
                                    foot("   618.00", "     0.00", "     4.00", "   622.00"));
    // The archive pads no quantity: one blank stands before 2 and before 1234 alike. The quantity
    // also moves from behind the unit price in the stored line to the front of the archived one,
    // and shipping is added at the end of each item.
    EXPECT_EQ(readFile("aa22.yyy"),
              "11" + record(HeaderLine2, std::string(" 2 NUT") + FE + "Hex nut" + FE +
                                             "0.50 1.00 0.00 4.00 " + RM + RM + "\r\n" + " 1234 NUT" + FE +
                                             "Hex nut" + FE + "0.50 617.00 0.00 4.00 " + EM + "622.00"));
}

TEST_F(PrintInvoiceTest, PrintedTaxIsTheSumOfTheStoredLineTaxes) {
    // Two taxable 1.00 lines at 0.0625: each stored tax is 0.06, so the page
    // shows 0.12 (the window showed 2.00 x 0.0625 = 0.13).
    const std::string stored = std::string("PEN") + FE + "Pen" + FE + "1.00 1 1.00 0.06\r\n";
    storeLines({stored, stored});
    invoice_.taxRate = 0.0625;
    // The context's own tax total must not reach the page; the expected 0.12 is 0.06 + 0.06 from
    // the stored lines.
    invoice_.taxTotal = 0.125;
    // shippingText still holds "4.00", so the 0.00 on the page and in the record must come from
    // this number.
    invoice_.shipping = 0;
    printInvoice(files_, invoice_);
    const std::string line = "      1" + at(80, 0) + "PEN" + at(180, 0) + "Pen" + at(95, 1) + " 1.00" +
                             at(145, 1) + "     1.00\r\n";
    EXPECT_EQ(printer_.bytes(), companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                                    line + line + std::string(23, '\n') +
                                    foot("     2.00", "     0.12", "     0.00", "     2.12"));
    const std::string archived = std::string(" 1 PEN") + FE + "Pen" + FE + "1.00 1.00 0.06 0.00 ";
    EXPECT_EQ(readFile("aa22.yyy"),
              "11" + record(HeaderLine2, archived + RM + RM + "\r\n" + archived + EM + "2.12"));
}

// The setup is read before the first byte goes to the printer, while the archive is needed only
// once the heading is out. In both cases the counter stays at 41 and the missing file is not
// created.
TEST_F(PrintInvoiceTest, MissingFilesFailWithCodeTwo) {
    struct Case {
        const char* rule;
        const char* missing;
        bool headPrinted;
    };
    for (const Case& c :
         {Case{"a missing setup fails before anything is printed", "aa1.yyy", false},
          Case{"a missing archive fails after the column heading, before the items", "aa22.yyy", true}}) {
        SCOPED_TRACE(c.rule);
        // Brings back the file that the case before removed.
        writeStandardFiles();
        std::filesystem::remove(c.missing);
        printer_.clear();
        try {
            printInvoice(files_, invoice_);
            // Reached only if the print returns normally; without it a print that did not fail
            // would pass the check of the code unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), failure_code::FileNotFound);
        }
        EXPECT_FALSE(fileExists(c.missing));
        EXPECT_EQ(readFile("aa23.yyy"), "41\r\n");
        const std::string head = companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine);
        if (c.headPrinted) {
            EXPECT_EQ(printer_.bytes(), head);
        } else {
            EXPECT_EQ(printer_.bytes(), "");
        }
    }
}

// A printer that stops taking bytes at its n-th send (a command that stops
// reading, a disk full under the printer file).
class StoppingPrinter final : public PrinterPort {
public:
    // Sends are counted from 1, so a failAt of 0 matches none and the printer takes the whole
    // page.
    explicit StoppingPrinter(int failAt) : failAt_(failAt) {}
    void send(std::string_view bytes, const std::source_location& at) override {
        // The failing send throws before its bytes are kept, so kept() holds exactly the sends
        // before it. Only the send with that number fails; a later one would be taken again.
        if (++sends_ == failAt_)
            throw FileFailure(failure_code::DiskWriteError, "LPT1", "write: Broken pipe", at);
        kept_.append(bytes);
    }
    void endJob(const std::source_location&) override {}
    int sends() const { return sends_; }
    const std::string& kept() const { return kept_; }

private:
    int failAt_;
    int sends_ = 0;
    std::string kept_;
};

// The foot is sent after the record and the counter are written. Wherever in the foot the printer
// stops, the invoice must therefore be archived whole and counted.
TEST_F(PrintInvoiceTest, APrinterThatStopsInTheFootLeavesTheCounterAtTheArchivedNumber) {
    const std::size_t beforeFoot = (companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                                    BoltLine + LabourLine + std::string(23, '\n'))
                                       .size();
    // One whole print to learn the first send of the foot and the last send.
    StoppingPrinter whole(0);
    int firstFootSend = 0;
    {
        DataFiles files{fileSystem_, whole, clock_};
        printInvoice(files, invoice_);
        ASSERT_GT(whole.kept().size(), beforeFoot);
    }
    // A printer that fails at send n + 1 keeps exactly n sends. The first n whose bytes go beyond
    // the item area is the first send of the foot, so the test does not depend on how the print
    // divides the page into sends.
    for (int n = 1; n <= whole.sends() && firstFootSend == 0; ++n) {
        StoppingPrinter upTo(n + 1);
        // Each trial starts from the same files, so that its sends match those of the whole print.
        writeStandardFiles();
        DataFiles files{fileSystem_, upTo, clock_};
        try {
            printInvoice(files, invoice_);
        } catch (const FileFailure&) {
        }
        if (upTo.kept().size() > beforeFoot) firstFootSend = n;
    }
    // With 0 the loop below would start at a send that does not exist, where nothing fails.
    ASSERT_GT(firstFootSend, 0);

    const std::string archived =
        "11" + record(HeaderLine2, ArchivedBolt + RM + RM + "\r\n" + ArchivedLabour + EM + "20.33");
    for (int n = firstFootSend; n <= whole.sends(); ++n) {
        SCOPED_TRACE("the printer stops at send " + std::to_string(n) + ", in the foot");
        writeStandardFiles();
        StoppingPrinter failing(n);
        DataFiles files{fileSystem_, failing, clock_};
        EXPECT_THROW(printInvoice(files, invoice_), FileFailure);
        EXPECT_EQ(readFile("aa22.yyy"), archived);
        EXPECT_EQ(readFile("aa23.yyy"), "42\r\n");
    }
}

// Also for an archive ending in a byte 26, which the print first writes out
// (after its backup): the archive is then the old one, the old one without
// its byte 26, or the new one, and a backup, if any, the whole old archive.
TEST_F(PrintInvoiceTest, FailureAtAnyFileOperationLeavesNoHalfRecordAndNoNumberToRepeat) {
    // Passes calls on to the real file system and fails the one chosen by failAt, so the loop
    // below can break the print at each of its file operations in turn.
    FaultyFileSystem faulty(fileSystem_);
    DataFiles files{faulty, printer_, clock_};
    const std::string page = companyBlock(CompanyPoBoxLine) + buyerBlock(NameLine, DateOrderedLine) +
                             BoltLine + LabourLine + std::string(23, '\n') +
                             foot("    15.50", "     0.83", "     4.00", "    20.33");
    const std::string newArchive =
        "11" + record(HeaderLine2, ArchivedBolt + RM + RM + "\r\n" + ArchivedLabour + EM + "20.33");
    writeFile("aa2.yyy", "MISC\r\n");

    for (const std::string oldArchive : {"11", "11\x1A"}) {
        SCOPED_TRACE(oldArchive.size() == 2 ? "the placeholder" : "the placeholder and a byte 26");
        // Lays the state before the print. The backup goes too, so that one found afterwards was
        // made by the run being checked.
        const auto lay = [&] {
            for (const char* name : {"aa22.yyy", "aa23.yyy", "a1.yyy"}) std::filesystem::remove(name);
            std::filesystem::remove_all("backup");
            writeFile("aa22.yyy", oldArchive);
            writeFile("aa23.yyy", "41\r\n");
            printer_.clear();
        };
        lay();
        // A run without a failure, made for each old archive, gives the number of calls to go
        // through.
        faulty.failAt(0);
        printInvoice(files, invoice_);
        const int calls = faulty.calls();
        ASSERT_GT(calls, 0);
        int counterBehindArchive = 0;

        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE("failing call " + std::to_string(n));
            lay();
            faulty.failAt(n);
            // The exception is dropped and none is demanded: what counts is the state left on
            // disk, whether or not the failing call ended the print.
            try {
                printInvoice(files, invoice_);
            } catch (const FileFailure&) {
            }
            const std::string archive = readFile("aa22.yyy");
            // A bare "11" is the archive after its byte 26 was written out and before the record
            // was added. Anything else, such as part of a record, fails.
            EXPECT_TRUE(archive == oldArchive || archive == "11" || archive == newArchive)
                << faulty.logText();
            // The byte 26 may leave the archive only once the backup holds the old bytes. Without
            // a backup the archive must be unchanged, except where it was "11" from the start and
            // needs none.
            if (std::filesystem::exists("backup/aa22-19940307-120000.yyy"))
                EXPECT_EQ(readFile("backup/aa22-19940307-120000.yyy"), oldArchive);
            else
                EXPECT_TRUE(archive == oldArchive || oldArchive == "11");
            const std::string counter = readFile("aa23.yyy");
            EXPECT_TRUE(counter == "41\r\n" || counter == "42\r\n");
            // What was printed stays printed: always the start of the page.
            EXPECT_EQ(page.substr(0, printer_.bytes().size()), printer_.bytes());

            // The program started again never numbers an invoice 42 once 42 is
            // archived, also where the counter was left at 41 (the failure, or
            // a kill, between the archive's rename and the counter's).
            if (archive == newArchive && counter == "41\r\n") ++counterBehindArchive;
            // The user, who keeps the window, goes before what the window refers to.
            InvoiceContext next;
            // Uses the plain file system, as a new start of the program would, on the files the
            // failed print left.
            DataFiles restarted{fileSystem_, printer_, clock_};
            ScriptedUser user;
            openInvoiceWindow(user, restarted, next);
            // 42 is given out again as long as it is not archived; once it is, the next number is
            // 43 even if the counter still says 41.
            EXPECT_EQ(next.invoiceNumber, archive == newArchive ? 43 : 42);
        }
        // Makes sure that the loop really met an archive holding 42 beside a counter at 41;
        // otherwise the check of the next number would not have covered that case.
        EXPECT_GT(counterBehindArchive, 0) << "no failure left the counter behind the archive";
    }
}

}  // namespace
}  // namespace invoicedesk::testing
