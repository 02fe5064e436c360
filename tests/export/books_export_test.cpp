/*
 * Runs the export of the books into a folder and compares the CSV files, books.sql, the notes and
 * the messages with exact expected text. A test usually writes an archive with writeBooks, calls
 * runExport and then reads the out folder and messages(); without writeBooks it works on the
 * fixture's own books. The expected tables below are shared by many tests, so a change to the
 * fixture's invoices has to be followed there. Further tests damage records, fail output calls or
 * rename files, and check that the sound records still come out, that earlier exports stay whole
 * and that the books are untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "data/archive_file.h"
#include "data/archive_journal.h"
#include "data/data_files.h"
#include "export/books_sql.h"
#include "export/export_notes.h"
#include "export_fixture.h"
#include "lookup/reprint.h"
#include "support/faulty_file_system.h"
#include "support/memory_printer.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

const std::string InvoicesHeader =
    "record,number,invoice_date,account_number,buyer_name,po_box,address,city,po_number,terms,salesman,"
    "date_ordered,date_ordered_iso,subtotal,tax,shipping,total,copies\r\n";
const std::string LinesHeader =
    "record,invoice_number,line,product_code,description,unit_price,quantity,amount,line_tax\r\n";

// The first column is the record's position in the archive. It goes from 1 to 3 because record 2
// is the second copy of invoice 7, folded into row 1, whose last column therefore says 2. Fields
// with a comma or a quote are quoted, and inner quotes are doubled. Row 1 adds up: 13.50 + 0.83 +
// 4.00 = 18.33.
const std::string ExpectedInvoices =
    InvoicesHeader +
    "1,7,1994-03-07,100,Caf\xC3\xA9 Ol\xC3\xA9,PO Box 5,1 Rue Road,\"Salem, OR\",PO-1,Net 30,Sue,3/1/1994,1994-03-01,"
    "13.50,0.83,4.00,18.33,2\r\n"
    "3,8,1994-03-08,300,Gone Ltd,,9 Elm St,Bend OR,,Net 30,Al,3/8/1994,1994-03-08,6.00,0.00,0.00,6.00,1\r\n"
    "4,9,1994-03-09,200,\"Bob's \"\"Big\"\" Garage\",,12 Oak Road,Eugene OR,PO-9,Net 10,Sue,3/9/1994,"
    "1994-03-09,0.00,0.00,0.00,0.00,1\r\n";

// The record column ties each line to its row in the invoices file. The folded copy adds no lines,
// and invoice 9 has none; the two lines of invoice 7 sum to its subtotal, 10.00 + 3.50 = 13.50.
const std::string ExpectedLines = LinesHeader +
                                  "1,7,1,ABC,Widget,5.00,2,10.00,0.83\r\n"
                                  "1,7,2,MISC,Freight crate,3.50,1,3.50,0.00\r\n"
                                  "3,8,1,BOLT,\"Hex bolt, zinc\",2.00,3,6.00,0.00\r\n";

// Account 300 is absent here although invoice 8 names it: an invoice carries its own buyer name
// and address and does not depend on the account still existing.
const std::string ExpectedAccounts =
    "account_number,name,po_box,address,city\r\n"
    "100,Caf\xC3\xA9 Ol\xC3\xA9,PO Box 5,1 Rue Road,\"Salem, OR\"\r\n"
    "200,\"Bob's \"\"Big\"\" Garage\",,12 Oak Road,Eugene OR\r\n";

// Prices keep the stored text, so 1.999 is not rounded and 2 gets no decimals, unlike the amounts
// on the invoice lines, where the same bolt costs 2.00.
const std::string ExpectedProducts =
    "code,description,unit_price,taxable\r\n"
    "ABC,Widget,5.00,yes\r\n"
    "BOLT,\"Hex bolt, zinc\",1.999,no\r\n"
    "GLUE,Glue,2,no\r\n";

TEST_F(ExportTest, TheFourFilesHoldTheBooksByteForByte) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* rule;
        bool byteOrderMark;
        std::string_view file;
        std::string expected;
    };
    const Case cases[] = {
        {"invoices: copies folded, item-less row of zeros, deleted account kept", false, InvoicesCsvName,
         ExpectedInvoices},
        {"lines: the MISC line and the taxable line, codes without their blank", false, InvoiceLinesCsvName,
         ExpectedLines},
        {"accounts: every field, UTF-8, quoted where needed", false, AccountsCsvName, ExpectedAccounts},
        {"products: price as stored, yes only for YES, placeholder left out", false, ProductsCsvName,
         ExpectedProducts},
        {"--bom starts invoices with the byte-order mark", true, InvoicesCsvName, bom + ExpectedInvoices},
        {"--bom starts invoice lines with the byte-order mark", true, InvoiceLinesCsvName,
         bom + ExpectedLines},
        {"--bom starts accounts with the byte-order mark", true, AccountsCsvName, bom + ExpectedAccounts},
        {"--bom starts products with the byte-order mark", true, ProductsCsvName, bom + ExpectedProducts},
    };
    // The cases write into the same folder one after the other, so from the second on, each run
    // also has to replace the files of the run before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ExportOptions options;
        options.byteOrderMark = c.byteOrderMark;
        EXPECT_EQ(runExport(options), ExportStatus::Complete);
        EXPECT_EQ(readFile("out/" + std::string(c.file)), c.expected);
        EXPECT_EQ(messages(), "");
    }
}

// The foot of the reprinted invoice: the amount after `label`, blanks taken
// off, up to the line end or the control code that ends the underline.
std::string printedAmount(const std::string& page, std::string_view label) {
    const std::size_t at = page.find(label);
    // The text returned for a missing label cannot occur among a row's sums, so the comparison
    // fails and names the label.
    if (at == std::string::npos) return "(no " + std::string(label) + ")";
    const std::size_t start = page.find_first_not_of(' ', at + label.size());
    // The second argument of substr is a length, hence the subtraction of start. From "SUBTOTAL
    // $    13.50" and a line end this gives "13.50".
    return page.substr(start, page.find_first_of("\r\x1B", start) - start);
}

// Sends each record through the program's own reprint and looks for the four printed sums, in the
// same order, in the record's CSV row. The export is thus held to the printed page and not to a
// second calculation in the test.
TEST_F(ExportTest, AnInvoicesSumsAreThoseOfItsPrintedPage) {
    ASSERT_EQ(runExport(), ExportStatus::Complete);
    const std::string invoices = readFile("out/invoices.csv");
    MemoryPrinter printer;
    DataFiles books(books_, printer, clock_);
    // Counts from 1 and includes the skipped copy, because the record column of the CSV counts it
    // too.
    std::size_t ordinal = 0;
    for (const ArchiveRecord& record : readArchiveRecords(books.archive)) {
        ++ordinal;
        if (ordinal == 2) continue;  // the second copy of invoice 7: no row of its own
        printer.clear();
        ViewedInvoice view;
        view.record = record;
        books.printer.create(PrinterDeviceName);
        reprintInvoice(books, view, record);
        books.printer.close();
        const std::string& page = printer.bytes();
        // The blanks in the labels matter: "TOTAL" with seven blanks before the dollar sign does
        // not match inside "SUBTOTAL", which has only four.
        const std::string sums =
            printedAmount(page, "SUBTOTAL    $ ") + "," + printedAmount(page, "TAX         $ ") + "," +
            printedAmount(page, "SHIPPING    $ ") + "," + printedAmount(page, "TOTAL       $ ");
        // The leading CR LF ties the match to the start of a row; "1,7," alone could be found in
        // the middle of another. The header line ends in CR LF as well, so the first row is found
        // the same way.
        const std::string rowStart =
            "\r\n" + std::to_string(ordinal) + "," + std::to_string(record.header.invoiceNumber) + ",";
        const std::size_t row = invoices.find(rowStart);
        ASSERT_NE(row, std::string::npos) << rowStart;
        const std::string line = invoices.substr(row + 2, invoices.find("\r\n", row + 2) - row - 2);
        // The commas around the sums force whole fields, so that 3.50 does not match the end of
        // 13.50.
        EXPECT_NE(line.find("," + sums + ","), std::string::npos) << line << " against the page's " << sums;
    }
}

// Everything a file of the books is: its bytes and all its attributes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        // lstat describes the entry itself and does not follow a link. The change time is included
        // because it moves on any change of mode, attributes or content and cannot be set back as
        // the modification time can. The access time is left out, since merely reading may move
        // it.
        struct stat status {};
        ::lstat(path.c_str(), &status);
        std::string facts =
            "mode " + std::to_string(status.st_mode) + " size " + std::to_string(status.st_size) + " mtime " +
            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + " ctime " +
            std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
        char names[4096];
        const ssize_t length = ::llistxattr(path.c_str(), names, sizeof names);
        // llistxattr returns the names one behind the other, each ended by a zero byte, so a step
        // is the name's length plus one. On failure the length is -1 and the loop does not run.
        for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
            char value[256];
            const ssize_t size = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
            // A value that cannot be read gives a size of -1, which is turned into an empty string
            // instead of a huge length.
            facts += " " + std::string(names + at) + "=" + std::string(value, size > 0 ? size : 0);
        }
        std::ifstream in(path, std::ios::binary);
        facts +=
            " bytes " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        files[entry.path().filename().string()] = facts;
    }
    return files;
}

TEST_F(ExportTest, TheBooksAreNeitherChangedNorReattributed) {
    // The archive as the program keeps it: read-only and hidden.
    ASSERT_EQ(fileSystem_.setAttributes((dir_ / "books/aa22.yyy").string(),
                                        attribute::ReadOnly | attribute::Hidden),
              0);
    // Taken after setAttributes, so the test's own change is already part of the state to compare
    // with.
    const auto before = snapshot(dir_ / "books");
    std::filesystem::create_directories(dir_ / "out");
    writeFile("out/invoices.csv", "an older export");
    // The run without the byte-order mark comes last, because the file is compared with
    // ExpectedInvoices below, which has none.
    for (bool byteOrderMark : {true, false}) {
        ExportOptions options;
        options.byteOrderMark = byteOrderMark;
        ASSERT_EQ(runExport(options), ExportStatus::Complete);
    }
    EXPECT_EQ(snapshot(dir_ / "books"), before);
    // The older export was replaced; no staging file is left.
    EXPECT_EQ(readFile("out/invoices.csv"), ExpectedInvoices);
    std::size_t outputs = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) ++outputs;
    EXPECT_EQ(outputs, 5u);  // the four CSV files and books.sql
}

TEST_F(ExportTest, TheDateRangeKeepsTheInvoicesDatedInItBothEndsIncluded) {
    // A copy of invoice 9 with a number of its own and a date that cannot be read, so it can be
    // neither inside nor outside the range.
    ArchiveRecord undated = invoiceNine();
    undated.header.invoiceNumber = 10;
    undated.header.invoiceDate = "soon";
    writeBooks(archiveOf({invoiceSeven(), invoiceEight(), invoiceNine(), undated}));
    ExportOptions options;
    options.from = CalendarDate{1994, 3, 8};
    options.to = CalendarDate{1994, 3, 9};
    EXPECT_EQ(runExport(options), ExportStatus::Complete);
    const std::string invoices = readFile("out/invoices.csv");
    // Invoice 7 is dated one day before the range. The rows kept still carry their positions in
    // the archive, 2 to 4; they are not numbered anew.
    EXPECT_EQ(invoices.find("\r\n1,7,"), std::string::npos);
    EXPECT_NE(invoices.find("\r\n2,8,1994-03-08,"), std::string::npos);
    EXPECT_NE(invoices.find("\r\n3,9,1994-03-09,"), std::string::npos);
    // An invoice without a readable date is kept whatever the range, with the stored text in the
    // date column. That is reported but does not count as damage: the status stays Complete.
    EXPECT_NE(invoices.find("\r\n4,10,soon,"), std::string::npos);
    EXPECT_EQ(readFile("out/invoice-lines.csv"),
              LinesHeader + "2,8,1,BOLT,\"Hex bolt, zinc\",2.00,3,6.00,0.00\r\n");
    EXPECT_EQ(messages(),
              "invoice-desk-export: invoice 10 (record 4): the invoice date \"soon\" is not a date; kept, as "
              "stored\n");
}

// Copies are folded only next to each other. Records 3 and 4 are equal and become one row with 2
// copies; record 1 equals them too, but record 2 lies between, so it has a row of its own. That
// makes three rows, the 3 in the message.
TEST_F(ExportTest, InvoicesSharingANumberWithDifferentContentsAreRowsOfTheirOwnNamedOnce) {
    ArchiveRecord edited = invoiceEight();
    edited.header.invoiceNumber = 7;
    writeBooks(archiveOf({invoiceSeven(), edited, invoiceSeven(), invoiceSeven()}));
    EXPECT_EQ(runExport(), ExportStatus::Complete);
    const std::string invoices = readFile("out/invoices.csv");
    EXPECT_NE(invoices.find("\r\n1,7,1994-03-07,100,"), std::string::npos);
    EXPECT_NE(invoices.find("\r\n2,7,1994-03-08,300,"), std::string::npos);
    EXPECT_NE(invoices.find("18.33,2\r\n"), std::string::npos)
        << "records 3 and 4 are one invoice in two copies";
    EXPECT_EQ(messages(), "invoice-desk-export: invoice 7 appears 3 times with different contents\n");
}

TEST_F(ExportTest, ADamagedRecordIsNamedAndLeftOutAndTheRestWritten) {
    std::string archive = archiveOf({invoiceSeven(), invoiceEight(), invoiceNine(), invoiceSeven()});
    // Invoice 8's line amount is no number; the last record is cut off in its last item line.
    archive.replace(archive.find("6.00 0.00"), 4, "6,00");
    archive.resize(archive.size() - 8);
    writeBooks(archive);
    // A product line that lost its field ends.
    writeFile("books/aa3.yyy", FixtureProducts + "NAILS box\r\n");
    EXPECT_EQ(runExport(), ExportStatus::DamageLeftOut);
    // Products are reported before the archive, and the archive's damage in record order. The line
    // after the file name is where the record starts; the second one is where the reading failed.
    EXPECT_EQ(
        messages(),
        "invoice-desk-export: aa3.yyy line 5: left out: the product line has 0 field ends where 3 belong\n"
        "invoice-desk-export: aa22.yyy line 6 (record 2, invoice 8): left out: line 8: not a number: 6,00\n"
        "invoice-desk-export: aa22.yyy line 12 (record 4, invoice 7): left out: "
        "the record is cut off before its end mark\n");
    EXPECT_EQ(readFile("out/products.csv"), ExpectedProducts);
    const std::string invoices = readFile("out/invoices.csv");
    EXPECT_NE(invoices.find("\r\n1,7,"), std::string::npos);
    EXPECT_EQ(invoices.find("\r\n2,8,"), std::string::npos);
    // Invoice 9 keeps record number 3: a damaged record leaves no row but still counts.
    EXPECT_NE(invoices.find("\r\n3,9,"), std::string::npos);
    EXPECT_EQ(invoices.find("\r\n4,7,"), std::string::npos);
    EXPECT_EQ(readFile("out/accounts.csv"), ExpectedAccounts);
}

// The notes beside the CSV files say what was left out, for the user who
// opened the folder from the desktop and never saw standard error.
TEST_F(ExportTest, WhatWasLeftOutIsInTheNotesFileWhichACleanExportRemoves) {
    std::string archive = archiveOf({invoiceSeven(), invoiceEight()});
    archive.replace(archive.find("6.00 0.00"), 4, "6,00");
    writeBooks(archive);
    EXPECT_EQ(runExport(), ExportStatus::DamageLeftOut);
    // The notes repeat the message without the program's name in front, under two lines of
    // introduction.
    EXPECT_EQ(readFile("out/" + std::string(ExportNotesName)),
              "invoice-desk-export left out what the lines below name (damaged in the books);\n"
              "everything else of the books is in the CSV files beside this one.\n\n"
              "aa22.yyy line 6 (record 2, invoice 8): left out: line 8: not a number: 6,00\n");
    // The same folder is exported to again from sound books. Notes left from the earlier run would
    // claim that something is missing from files that are now complete.
    writeBooks(FixtureArchive);
    EXPECT_EQ(runExport(), ExportStatus::Complete);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / ExportNotesName));
}

// date_ordered is what the user typed; date_ordered_iso reads it only where
// it is a date as the program writes them.
TEST_F(ExportTest, TheDateOrderedIsAlsoWrittenAsAnIsoDateWhereItIsOne) {
    struct Case {
        const char* typed;
        const char* iso;
    };
    // 2024 is a leap year and 2026 is not, so only the first February 29 is a date. A year of two
    // digits is not accepted either. In each case without a date the ISO column stays empty and
    // the typed text is kept.
    const Case cases[] = {
        {"12/1/2026", "2026-12-01"}, {"2/29/2024", "2024-02-29"},
        {"2/29/2026", ""},           {"12/1/26", ""},
        {"next week", ""},           {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ArchiveRecord record = invoiceEight();
        record.header.dateOrdered = c.typed;
        writeBooks(archiveOf({record}));
        ASSERT_EQ(runExport(), ExportStatus::Complete);
        // The salesman and the subtotal on either side pin the columns, so an empty ISO date has
        // to show as two commas in a row: ",Al,next week,,6.00,".
        const std::string expected = std::string(",Al,") + c.typed + "," + c.iso + ",6.00,";
        EXPECT_NE(readFile("out/invoices.csv").find(expected), std::string::npos) << expected;
    }
}

// books.sql, run by sqlite3 in the export's folder, gives typed tables: the
// totals compare as numbers (9999.80 below 12424.82), the keys hold.
TEST_F(ExportTest, BooksSqlMakesTypedTablesOfTheCsvFilesBesideIt) {
    // As text, "9999.80" sorts above "12424.82" because 9 is greater than 1; max(total) gives the
    // larger amount only if the column holds numbers.
    ArchiveRecord small = invoiceEight();
    small.header.invoiceNumber = 20;
    small.grandTotal = 9999.8;
    ArchiveRecord large = invoiceEight();
    large.header.invoiceNumber = 21;
    large.grandTotal = 12424.82;
    writeBooks(archiveOf({invoiceSeven(), invoiceSeven(), small, large, invoiceNine()}));
    for (bool byteOrderMark : {false, true}) {
        SCOPED_TRACE(byteOrderMark ? "with the byte-order mark" : "without");
        // Also removes books.db, so the second pass loads into a new database and not on top of
        // the first pass's rows.
        std::filesystem::remove_all(dir_ / "out");
        ExportOptions options;
        options.byteOrderMark = byteOrderMark;
        ASSERT_EQ(runExport(options), ExportStatus::Complete);
        const std::string query =
            "SELECT max(total), typeof(total), (SELECT count(*) FROM invoices), "
            "(SELECT count(*) FROM invoice_lines), (SELECT sum(amount) FROM invoice_lines), "
            "(SELECT count(*) FROM accounts), (SELECT max(unit_price) FROM products), "
            "(SELECT date_ordered_iso FROM invoices WHERE record = 1) FROM invoices";
        // The change of folder comes first because the script finds the CSV files beside it. The
        // query stands in single quotes for the shell, so it must not contain one. Errors of the
        // query go into answer.txt too, which the assertion shows.
        const std::string command = "cd '" + (dir_ / "out").string() +
                                    "' && sqlite3 books.db < books.sql && sqlite3 books.db '" + query +
                                    "' >answer.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile("out/answer.txt");
        // Invoice 7 is folded into one row, which leaves 4 invoices. Their lines are 2 + 1 + 1 + 0
        // = 4, and the amounts sum to 10 + 3.5 + 6 + 6 = 25.5.
        EXPECT_EQ(readFile("out/answer.txt"), "12424.82|real|4|4|25.5|2|5.0|1994-03-01\n");
    }
}

// Header and item lines as books typed up elsewhere hold them export as the
// invoices they hold, read as the view reads them: a field end after header
// line 2's number, a CR inside the PO number, a field end inside a
// description ('#' in the books as written here).
TEST_F(ExportTest, OddHeaderAndItemLinesExportAsTheInvoicesTheyHold) {
    // The result wanted from the odd lines, built from clean ones: the PO number ends at its CR,
    // so "PO", CR, "1" must export as "PO". A '#' holds the place of the field end inside the
    // description.
    ArchiveRecord clean = invoiceSeven();
    clean.header.poNumber = "PO";
    clean.items[1].description = "Freight#crate";
    const std::string seven = encodeArchiveRecord(clean);
    const std::string eight = encodeArchiveRecord(invoiceEight());
    writeBooks(std::string(ArchivePlaceholder) + seven + seven + eight);
    ASSERT_EQ(runExport(), ExportStatus::Complete);
    const std::string invoices = readFile("out/invoices.csv");
    std::string lines = readFile("out/invoice-lines.csv");
    // The field end is byte 250, exported as the character U+00FA, which is C3 BA in UTF-8. One
    // replacement is enough, because the two copies of invoice 7 share one set of lines.
    lines.replace(lines.find('#'), 1, "\xC3\xBA");

    std::string odd = seven;
    const std::string fe(1, FE);
    // The list needs pairs of one type, which is why the last one wraps its literal in
    // std::string; the others become strings by adding fe. Each edit replaces the first match, and
    // both copies are made from the same edited record, so they still fold.
    for (const auto& [from, to] : {std::pair{fe + "PO" + fe, fe + "PO\r1" + fe},
                                   std::pair{"Sue" + fe + "7\r\n", "Sue" + fe + "7" + fe + "\r\n"},
                                   std::pair{std::string("Freight#"), "Freight" + fe}})
        odd.replace(odd.find(from), from.size(), to);
    writeBooks(std::string(ArchivePlaceholder) + odd + odd + eight);
    EXPECT_EQ(runExport(), ExportStatus::Complete);
    // These oddities are not damage: nothing is reported, and the files must equal those of the
    // clean books.
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(readFile("out/invoices.csv"), invoices);
    EXPECT_EQ(readFile("out/invoice-lines.csv"), lines);
}

// One damage each in invoice 7's record: it is named with the line of the
// damage, and the reader goes on at the next record, so 8 and 9 are written.
TEST_F(ExportTest, AfterADamagedRecordTheNextRecordsAreWritten) {
    const std::string seven = encodeArchiveRecord(invoiceSeven());
    const auto replaced = [&seven](std::string_view from, std::string_view to) {
        std::string text = seven;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* rule;
        std::string damaged;  // in place of invoice 7's record
        std::string reason;
    };
    const Case cases[] = {
        {"header line 1's number", replaced("7\r\n", "7x\r\n"),
         "(record 1): left out: line 2: not an integer: 7x"},
        {"header line 2's repeated number",
         replaced(std::string(1, FE) + "7\r\n ", std::string(1, FE) + "#\r\n "),
         "(record 1, invoice 7): left out: line 3: not an integer: #"},
        {"a tax", replaced("0.83", "0.8.3"), "(record 1, invoice 7): left out: line 4: not a number: 0.8.3"},
        {"a description without its field end, read on into invoice 8",
         replaced(std::string("Freight crate") + FE, "Freight crate"),
         "(record 1, invoice 7): left out: line 7: not a number: Gone"},
        {"the grand total", replaced("18.33", "18,33"),
         "(record 1, invoice 7): left out: line 5: not a number: 18,33"},
        {"the end mark lost", replaced(std::string(1, EM) + "18.33", ""),
         "(record 1, invoice 7): left out: line 7: not a number: Gone"},
        {"header line 2 cut, never read on into invoice 8", seven.substr(0, seven.find("Net 30")),
         "(record 1, invoice 7): left out: line 3: header line 2 ends before its nine fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeBooks(std::string(ArchivePlaceholder) + c.damaged + encodeArchiveRecord(invoiceEight()) +
                   encodeArchiveRecord(invoiceNine()));
        EXPECT_EQ(runExport(), ExportStatus::DamageLeftOut);
        EXPECT_EQ(messages(), "invoice-desk-export: aa22.yyy line 2 " + c.reason + "\n");
        const std::string invoices = readFile("out/invoices.csv");
        EXPECT_EQ(invoices.find("\r\n1,"), std::string::npos);
        EXPECT_NE(invoices.find("\r\n2,8,"), std::string::npos);
        EXPECT_NE(invoices.find("\r\n3,9,"), std::string::npos);
        EXPECT_EQ(readFile("out/invoice-lines.csv"),
                  LinesHeader + "2,8,1,BOLT,\"Hex bolt, zinc\",2.00,3,6.00,0.00\r\n");
    }
}

// A record whose grand total is cut at the end of the file has a total that
// was never printed: named and left out, the rest written.
TEST_F(ExportTest, ARecordCutInItsGrandTotalIsNamedAndLeftOut) {
    for (const std::size_t cut : {1u, 2u, 3u, 5u}) {  // "18.3", "18.", "18", nothing after the end mark
        SCOPED_TRACE(cut);
        // Invoice 7 comes last here, because only the last record can be cut by shortening the
        // file.
        std::string archive = archiveOf({invoiceEight(), invoiceSeven()});
        archive.resize(archive.size() - cut);
        writeBooks(archive);
        EXPECT_EQ(runExport(), ExportStatus::DamageLeftOut);
        EXPECT_EQ(messages(),
                  "invoice-desk-export: aa22.yyy line 5 (record 2, invoice 7): left out: "
                  "the record is cut off in its grand total\n");
        const std::string invoices = readFile("out/invoices.csv");
        EXPECT_NE(invoices.find("\r\n1,8,"), std::string::npos);
        EXPECT_EQ(invoices.find("\r\n2,7,"), std::string::npos);
    }
    // The same archive uncut must export without a message, so the reports above come from the cut
    // alone.
    writeBooks(archiveOf({invoiceEight(), invoiceSeven()}));
    EXPECT_EQ(runExport(), ExportStatus::Complete);
    EXPECT_EQ(messages(), "");
}

// A print's append cut short leaves its journal: the export, which never
// writes, stops at the journal's recorded length, whatever follows it, and
// leaves the tail and the journal to the program's mend.
TEST_F(ExportTest, AJournaledTailIsNotReadAndLeftAsItIs) {
    const std::string whole = archiveOf({invoiceEight()});
    const std::string tail = encodeArchiveRecord(invoiceSeven());
    // Holds the archive's length before the append, then the length and the checksum of the record
    // being added. The export must stop at the first of these.
    const std::string journal =
        encodeArchiveJournal(ArchiveJournal{whole.size(), tail.size(), recordChecksum(tail)});
    // The second round has the whole record in place, yet it is not read either: as long as the
    // journal is there, its length is what counts.
    for (const std::string& after : {tail.substr(0, tail.size() / 2), tail}) {
        writeBooks(whole + after);
        writeFile("books/aa22.jnl", journal);
        EXPECT_EQ(runExport(), ExportStatus::Complete);
        EXPECT_EQ(messages(), "");
        const std::string invoices = readFile("out/invoices.csv");
        EXPECT_NE(invoices.find("\r\n1,8,"), std::string::npos);
        EXPECT_EQ(invoices.find(",7,"), std::string::npos);
        EXPECT_EQ(readFile("books/aa22.yyy"), whole + after);
        EXPECT_EQ(readFile("books/aa22.jnl"), journal);
    }
}

// A line that begins with a RecordMark after any line end, which the
// program's reading does not take as a record, is a record dropped: each is
// named by its byte offset, counted, and the export ends with status 1. The
// export reads as the program reads: it does not guess such records.
TEST_F(ExportTest, EveryRecordMarkBeginningALineThatIsNotReadAsARecordIsNamedByItsOffset) {
    const std::string whole = archiveOf({invoiceSeven(), invoiceEight()});
    // Replaces the first match or all of them. The search goes on behind the text just put in, so
    // a replacement is never examined again.
    const auto without = [&whole](std::string_view from, std::string_view to, bool all) {
        std::string text = whole;
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
            if (!all) break;
        }
        return text;
    };
    // Works out independently of the export where the marks at line starts are. It begins at 1
    // because it looks at the byte before, so a mark at offset 0 is not listed.
    const auto offsetsOf = [](const std::string& bytes) {
        std::vector<std::size_t> offsets;
        for (std::size_t at = 1; at < bytes.size(); ++at)
            if (bytes[at] == RM && (bytes[at - 1] == '\n' || bytes[at - 1] == '\r')) offsets.push_back(at);
        return offsets;
    };
    struct Case {
        const char* rule;
        std::string archive;
        std::size_t notRead;  // the first ones of offsetsOf
        const char* rows;     // the invoice rows written
    };
    // With LF alone, neither record is recognised. With the CR missing after the placeholder, its
    // line swallows the start of invoice 7, but invoice 8 still follows a proper line end and is
    // read. CR alone ends a line for the program, so nothing is lost there.
    const Case cases[] = {
        {"LF line ends only", without("\r\n", "\n", true), 2, ""},
        {"CR line ends only: read as the program reads them", without("\r\n", "\r", true), 0, "7 8"},
        {"invoice 7 glued to the placeholder by a missing CR", without("11\r\n", "11\n", false), 1, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeBooks(c.archive);
        EXPECT_EQ(runExport(), c.notRead > 0 ? ExportStatus::DamageLeftOut : ExportStatus::Complete);
        std::string expected;
        const std::vector<std::size_t> offsets = offsetsOf(c.archive);
        for (std::size_t index = 0; index < c.notRead; ++index)
            expected += "invoice-desk-export: aa22.yyy byte offset " + std::to_string(offsets[index]) +
                        ": a line begins with a RecordMark here, but read as the program reads it no record "
                        "starts here (a line end other than CR LF, or a record glued to the line before it): "
                        "left out\n";
        if (c.notRead > 0)
            expected += "invoice-desk-export: aa22.yyy: " + std::to_string(c.notRead) +
                        (c.notRead == 1 ? " line that begins" : " lines that begin") +
                        " with a RecordMark not read as a record\n";
        EXPECT_EQ(messages(), expected);
        const std::string invoices = readFile("out/invoices.csv");
        std::string rows;
        for (const char* number : {"7", "8"})
            if (invoices.find(std::string(",") + number + ",3/") != std::string::npos ||
                invoices.find(std::string(",") + number + ",1994-") != std::string::npos)
                rows += rows.empty() ? number : std::string(" ") + number;
        EXPECT_EQ(rows, c.rows) << invoices;
    }
}

// Every call of the output folder failed in turn: the export fails with one
// line, and each file of an earlier export is either the old or the new one,
// never part of one; no staging file is left behind.
TEST_F(ExportTest, AFailedOutputLeavesEveryEarlierFileWholeAndNoStagingFile) {
    std::filesystem::create_directories(dir_ / "out");
    const std::string older = "an older export\r\n";
    FaultyFileSystem faulty(out_);
    std::ostringstream ignored;
    // A run without a fault counts the calls an export makes, so the loop below can fail each one
    // in turn.
    ASSERT_EQ(exportBooks(books_, faulty, ExportOptions{}, ignored), ExportStatus::Complete);
    const int calls = faulty.calls();
    const std::map<std::string_view, std::string> expected = {{InvoicesCsvName, ExpectedInvoices},
                                                              {InvoiceLinesCsvName, ExpectedLines},
                                                              {AccountsCsvName, ExpectedAccounts},
                                                              {ProductsCsvName, ExpectedProducts},
                                                              {BooksSqlName, booksSqlText()}};
    for (int n = 1; n <= calls; ++n) {
        // The old content is put back before every round; otherwise the files of the round before
        // would already be the new ones and a lost old file would not show.
        for (const auto& [name, bytes] : expected) writeFile("out/" + std::string(name), older);
        faulty.failAt(n);
        std::ostringstream messages;
        const ExportStatus status = exportBooks(books_, faulty, ExportOptions{}, messages);
        SCOPED_TRACE(faulty.logText());
        if (!faulty.failed()) continue;  // a call whose failure the export may pass over (a removal)
        // Not every fault makes the export fail, so the message is checked only where the status
        // says Failed; the files are checked whatever the status.
        if (status == ExportStatus::Failed) {
            const std::string lines = messages.str();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) ++files;
        for (const auto& [name, bytes] : expected) {
            const std::string now = readFile("out/" + std::string(name));
            EXPECT_TRUE(now == older || now == bytes) << name;
        }
        // A staging file left by a failed removal is the only other file there may be.
        EXPECT_LE(files,
                  expected.size() + (faulty.logText().find("! remove") != std::string::npos ? 5u : 0u));
    }
}

TEST_F(ExportTest, AMissingFileIsOneLineAndNothingIsWritten) {
    for (const char* name : {"dbase.yyy", "aa3.yyy", "aa22.yyy"}) {
        SCOPED_TRACE(name);
        // Writes the books again, since the round before removed one of their files.
        writeBooks(FixtureArchive);
        std::filesystem::remove(dir_ / "books" / name);
        ExportOptions options;
        options.booksName = "books";
        EXPECT_EQ(runExport(options), ExportStatus::Failed);
        // The folder is named by booksName, not by its full path, and the first missing file ends
        // the export.
        EXPECT_EQ(messages(), "invoice-desk-export: books holds no " + std::string(name) +
                                  ": is it a folder of books?\n");
        // is_empty throws if the path does not exist, so this also requires that the output folder
        // is there.
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
    }
}

TEST_F(ExportTest, BooksNamedInCapitalsAreExportedAsInSmallLettersAndLeftAsTheyAre) {
    // This export of the books under their small names gives the bytes that the renamed books have
    // to reproduce.
    ASSERT_EQ(runExport(), ExportStatus::Complete);
    std::map<std::string, std::string> small;
    for (const std::string_view name :
         {InvoicesCsvName, InvoiceLinesCsvName, AccountsCsvName, ProductsCsvName})
        small[std::string(name)] = readFile("out/" + std::string(name));
    // Without this, the comparison below could pass on files left from the first export.
    std::filesystem::remove_all(dir_ / "out");

    std::map<std::string, std::string> books;
    for (const char* name : {"dbase.yyy", "aa3.yyy", "aa1.yyy", "aa22.yyy"}) {
        std::string capitals = name;
        // std::toupper is defined only for values of unsigned char and EOF, and char may be
        // negative, hence the inner cast.
        for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::filesystem::rename(dir_ / "books" / name, dir_ / "books" / capitals);
        books[capitals] = readFile("books/" + capitals);
    }
    ASSERT_EQ(runExport(), ExportStatus::Complete) << messages();
    for (const auto& [name, bytes] : small) EXPECT_EQ(readFile("out/" + name), bytes) << name;
    // Names and bytes are compared as whole maps, so a renamed, added or removed file shows as
    // well as a changed one.
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "books"))
        after[entry.path().filename().string()] = readFile("books/" + entry.path().filename().string());
    EXPECT_EQ(after, books);
}

TEST_F(ExportTest, AFileTheBooksHoldUnderTwoNamesIsNamedAndNothingIsWritten) {
    // Needs a file system that tells capitals from small letters, where both names can exist side
    // by side. The export does not choose between them but fails before it writes anything.
    writeFile("books/AA22.YYY", FixtureArchive);
    ExportOptions options;
    options.booksName = "books";
    EXPECT_EQ(runExport(options), ExportStatus::Failed);
    EXPECT_NE(messages().find("the books hold both aa22.yyy and AA22.YYY"), std::string::npos) << messages();
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
}

}  // namespace
}  // namespace invoicedesk::testing
