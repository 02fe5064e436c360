// Writes a set of books of a chosen size into a directory, the same bytes for
// the same options: the company setup, the accounts, the product list, the
// archive of printed invoices (1 to --max-lines lines each) and the counter.
//
//   make-books DIR [--megabytes M] [--accounts N] [--products P] [--max-lines L]
//                  [--seed S] [--plain]
//
// --plain: no oddities (accounts listed twice, accounts without invoices,
// records of deleted accounts, records without items, copies printed twice).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "book_generator.h"
#include "product_list.h"
#include "system/clock.h"
#include "system/file_failure.h"
#include "system/file_system.h"
#include "system/printer_port.h"

namespace {

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: make-books DIR [--megabytes M] [--accounts N] [--products P] [--max-lines L] "
                 "[--seed S] [--plain]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace invoicedesk;
    if (argc < 2 || argv[1][0] == '-') usage();
    const std::filesystem::path dir = argv[1];
    double megabytes = 1;
    bench::BookShape shape;
    shape.accounts = 100;
    shape.maxItemsPerRecord = 24;
    int products = 500;
    for (int index = 2; index < argc; ++index) {
        const std::string_view arg = argv[index];
        if (arg == "--plain") {
            shape.oddities = false;
            continue;
        }
        if (index + 1 >= argc) usage();
        const char* value = argv[++index];
        if (arg == "--megabytes")
            megabytes = std::strtod(value, nullptr);
        else if (arg == "--accounts")
            shape.accounts = std::atoi(value);
        else if (arg == "--products")
            products = std::atoi(value);
        else if (arg == "--max-lines")
            shape.maxItemsPerRecord = std::atoi(value);
        else if (arg == "--seed")
            shape.seed = std::strtoull(value, nullptr, 10);
        else
            usage();
    }
    if (shape.accounts < 1 || shape.maxItemsPerRecord < 1 || products < 0 || megabytes <= 0) usage();
    shape.archiveBytes = static_cast<std::size_t>(megabytes * 1e6);

    try {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        PosixFileSystem fileSystem;
        invoicedesk::bench::NoPrinter printer;
        SystemClock clock;
        DataFiles files(fileSystem, printer, clock);
        const bench::BookFacts facts = bench::writeBook(files, shape);
        bench::writeProductList(files, products, shape.seed);
        std::printf(
            "%s: %d accounts, %d products, %d records (%d of unlisted accounts, %d without items), "
            "%zu archive bytes, %lld item lines, %lld detail lines in the sales report\n",
            dir.c_str(), facts.accounts, products, facts.records, facts.unlistedRecords,
            facts.itemlessRecords, facts.archiveBytes, facts.itemLines, facts.reportItemLines);
    } catch (const FileFailure& failure) {
        std::fprintf(stderr, "make-books: %s (%s)\n", failure.boxText().c_str(), failure.cause().c_str());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "make-books: %s\n", error.what());
        return 1;
    }
    return 0;
}
