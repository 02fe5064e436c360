#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "export/books_export.h"
#include "export/folder_file_systems.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {

// A small set of books in "books/" of the test's directory: two accounts (an
// accented name; a name with a double quote), a city with a comma, a taxable
// line and a MISC line, invoice 7 printed in two copies, invoice 8 of an
// account since deleted, invoice 9 printed without items.
inline const std::string FixtureAccounts =
    std::string("100\r\nCaf\xE9 Ol\xE9") + FE + "PO Box 5" + FE + "1 Rue Road" + FE + "Salem, OR" + FE +
    "\r\n200\r\nBob's \"Big\" Garage" + FE + FE + "12 Oak Road" + FE + "Eugene OR" + FE;

inline const std::string FixtureProducts = std::string("QQQQ\r\n") + "ABC" + FE + "Widget" + FE + "5.00 " +
                                           FE + "YES\r\n" + "BOLT" + FE + "Hex bolt, zinc" + FE + "1.999 " +
                                           FE + "NO\r\n" + "GLUE" + FE + "Glue" + FE + "2 " + FE + "yes\r\n";

inline const std::string FixtureSetup =
    "Acme Supply\r\nPO Box 1\r\n1 Main St\r\nSalem, OR\r\n0.0825\r\nThank you";

inline ArchiveRecord invoiceSeven() {
    return ArchiveRecord{
        {"100", 7, "Caf\xE9 Ol\xE9", "PO Box 5", "1 Rue Road", "Salem, OR", "3/7/1994", "3/1/1994", "PO-1",
         "Net 30", "Sue"},
        {{2, " ABC", "Widget", 5, 10, 0.83, 4}, {1, " MISC", "Freight crate", 3.5, 3.5, 0, 4}},
        18.33};
}

inline ArchiveRecord invoiceEight() {
    return ArchiveRecord{
        {"300", 8, "Gone Ltd", "", "9 Elm St", "Bend OR", "3/8/1994", "3/8/1994", "", "Net 30", "Al"},
        {{3, " BOLT", "Hex bolt, zinc", 2, 6, 0, 0}},
        6};
}

inline ArchiveRecord invoiceNine() {
    return ArchiveRecord{{"200", 9, "Bob's \"Big\" Garage", "", "12 Oak Road", "Eugene OR", "3/9/1994",
                          "3/9/1994", "PO-9", "Net 10", "Sue"},
                         {},
                         0};
}

inline std::string archiveOf(const std::vector<ArchiveRecord>& records) {
    std::string bytes(ArchivePlaceholder);
    for (const ArchiveRecord& record : records) bytes += encodeArchiveRecord(record);
    return bytes;
}

inline const std::string FixtureArchive =
    archiveOf({invoiceSeven(), invoiceSeven(), invoiceEight(), invoiceNine()});

// The books in "books/", the export's output in "out/".
class ExportTest : public TempDirTest {
protected:
    ExportTest() {
        std::filesystem::create_directories(dir_ / "books");
        writeBooks(FixtureArchive);
    }

    void writeBooks(const std::string& archive) {
        writeFile("books/dbase.yyy", FixtureAccounts);
        writeFile("books/aa3.yyy", FixtureProducts);
        writeFile("books/aa1.yyy", FixtureSetup);
        writeFile("books/aa22.yyy", archive);
    }

    ExportStatus runExport(const ExportOptions& options = {}) {
        std::filesystem::create_directories(dir_ / "out");
        messages_.str("");
        return exportBooks(books_, out_, options, messages_);
    }

    std::string messages() const { return messages_.str(); }

    FolderFileSystem books_{fileSystem_, (dir_ / "books").string()};
    FolderFileSystem out_{fileSystem_, (dir_ / "out").string()};
    std::ostringstream messages_;
};

}  // namespace invoicedesk::testing
