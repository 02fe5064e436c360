// invoice-desk-export: the books of a folder as four CSV files for a
// spreadsheet or an accounting program. See invoice-desk-export(1).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "export/books_export.h"
#include "export/folder_file_systems.h"
#include "export/iso_date.h"
#include "system/file_system.h"

namespace {

using namespace invoicedesk;
namespace fs = std::filesystem;

// The same number as ExportStatus::Failed, so a run refused here and an export that fails end with
// one status.
constexpr int UsageStatus = 2;

constexpr std::string_view Usage =
    "Usage: invoice-desk-export [--books DIR] [--out DIR] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--bom]\n"
    "Writes the books of DIR as invoices.csv, invoice-lines.csv, accounts.csv and products.csv\n"
    "(RFC 4180, UTF-8), with books.sql (typed sqlite3 tables of them: sqlite3 books.db < books.sql),\n"
    "into the --out folder, which must lie outside the books.\n"
    "\n"
    "  --books DIR          the books folder (default: the current directory)\n"
    "  --out DIR            where the files go (default: the current directory; made if missing)\n"
    "  --from YYYY-MM-DD    only invoices dated on or after this day\n"
    "  --to YYYY-MM-DD      only invoices dated on or before this day\n"
    "  --bom                start each file with a UTF-8 byte-order mark\n"
    "  --help               show this help\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 all written; 1 written, damaged records left out (named on standard error and\n"
    "in export-notes.txt);\n"
    "2 nothing written (a wrong option, a missing file, an output that could not be written).\n";

struct CommandLine {
    std::string books = ".";
    std::string out = ".";
    ExportOptions options;
    bool help = false;
    bool version = false;
};

// Returns the status so that parse can report a problem and hand back its result in one statement.
int usageError(std::string_view problem) {
    std::cerr << "invoice-desk-export: " << problem << '\n' << Usage;
    return UsageStatus;
}

// The command line, or the exit status of a wrong one.
std::optional<int> parse(int argc, char** argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == "--version") {
            line.version = true;
            continue;
        }
        if (argument == "--bom") {
            line.options.byteOrderMark = true;
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name != "--books" && name != "--out" && name != "--from" && name != "--to")
            return usageError("unknown option '" + std::string(argument) + "'");
        if (!value) {
            if (i + 1 >= argc) return usageError("option '" + std::string(name) + "' needs a value");
            value = argv[++i];
        }
        if (name == "--books") {
            line.books = *value;
        } else if (name == "--out") {
            line.out = *value;
        } else {
            const std::optional<CalendarDate> date = parseIsoDate(*value);
            if (!date) return usageError("'" + std::string(*value) + "' is not a date YYYY-MM-DD");
            (name == "--from" ? line.options.from : line.options.to) = date;
        }
    }
    if (!line.help && !line.version && line.options.from && line.options.to &&
        *line.options.to < *line.options.from) {
        // One line: the dates are right, only their order is not.
        std::cerr << "invoice-desk-export: --from " << isoDateText(*line.options.from) << " is after --to "
                  << isoDateText(*line.options.to) << ": no day lies between them\n";
        return UsageStatus;
    }
    return std::nullopt;
}

// Whether `inner` is the folder `outer` or lies anywhere below it, told by
// the folders' identity (device and inode), not their paths: a bind mount or
// a second path to the books is the books all the same. Every folder of
// `inner`'s path that exists is compared, up to the root.
bool isInside(const fs::path& inner, const fs::path& outer) {
    for (fs::path folder = inner;; folder = folder.parent_path()) {
        std::error_code error;
        if (fs::equivalent(folder, outer, error)) return true;
        if (folder == folder.parent_path()) return false;
    }
}

// Makes `folder` and the folders above it that are missing, through the seam.
int makeFolders(FileSystem& fileSystem, const fs::path& folder) {
    // For /a/b the calls are for "/", "/a" and "/a/b". EEXIST counts as success, so folders
    // already there are passed over and only the missing ones are made.
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        const int error = fileSystem.makeDirectory(made.string());
        if (error != 0 && error != EEXIST) return error;
    }
    return 0;
}

// Both folders default to the current directory, so a plain
// "invoice-desk-export" run in the books lands here: say what to type.
void refuseOutputInsideBooks(const CommandLine& line, const fs::path& out, const fs::path& books) {
    // The example command repeats --books only when it was given something other than the current
    // directory, so that the user can type it as shown.
    const std::string booksArgument = line.books == "." ? std::string() : " --books " + line.books;
    std::cerr << "invoice-desk-export: the output folder " << out.string() << " lies inside the books folder "
              << books.string() << ", and the export never writes into the books.\n"
              << "Give --out a folder outside them, for example:\n"
              << "  invoice-desk-export" << booksArgument << " --out ~/InvoiceDesk-export\n";
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const std::optional<int> status = parse(argc, argv, line)) return *status;
    if (line.help) {
        std::cout << Usage;
        return 0;
    }
    if (line.version) {
        std::cout << "invoice-desk-export " << INVOICEDESK_PACKAGE_VERSION << '\n';
        return 0;
    }

    std::error_code error;
    const fs::path books = fs::canonical(line.books, error);
    if (error || !fs::is_directory(books, error)) {
        std::cerr << "invoice-desk-export: there is no books folder " << line.books << '\n';
        return UsageStatus;
    }
    // The output is never written inside the books, so the books are never touched.
    const fs::path out = fs::weakly_canonical(fs::absolute(line.out), error);
    if (error) {
        std::cerr << "invoice-desk-export: cannot use the output folder " << line.out << ": "
                  << error.message() << '\n';
        return UsageStatus;
    }
    if (isInside(out, books)) {
        refuseOutputInsideBooks(line, out, books);
        return UsageStatus;
    }

    PosixFileSystem system;
    if (const int makeError = makeFolders(system, out)) {
        std::cerr << "invoice-desk-export: cannot make the output folder " << line.out << ": "
                  << std::strerror(makeError) << '\n';
        return UsageStatus;
    }
    FolderFileSystem booksFolder(system, books.string());
    FolderFileSystem outFolder(system, out.string());
    line.options.booksName = line.books;
    line.options.stagingSuffix = ".part-" + std::to_string(::getpid());
    return static_cast<int>(exportBooks(booksFolder, outFolder, line.options, std::cerr));
}
