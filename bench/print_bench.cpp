// Printing on generated books, the printer a file of the books ("LPT1.prn",
// as when no printer is set):
//   - one printed copy of an invoice (printInvoice: the page, the archive
//     record appended, the counter), timed against a plain copy of the
//     archive to a new file with fsync;
//   - the Print command's copies (printCopies, "Print how many copies ?"
//     answered with --copies, default 100): the time of them all, and the
//     bytes this process writes for each copy, from /proc/self/io before and
//     after (write_bytes: what reaches the page cache or the disk, the
//     printer file included; wchar: what the write calls were asked to
//     write), against a raw read of the archive in the same run;
//   - the peak memory of a process that prints one copy, which must not grow
//     with the archive.
//
//   print_bench [--megabytes 1,20,200] [--accounts N] [--copies C] [--repeat 3] [--smoke]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "book_generator.h"
#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "printing/copy_count.h"
#include "printing/print_command.h"
#include "printing/print_invoice.h"
#include "system/file_failure.h"
#include "system/printer_device.h"

namespace invoicedesk::bench {
namespace {

constexpr double SmokeMegabytes = 0.05;
constexpr std::size_t PlainCopyChunk = 1 << 20;

// The seams of one run in the books folder; the pages go to "LPT1.prn" there.
struct Books {
    PosixFileSystem fileSystem;
    std::unique_ptr<PrinterPort> printer = makePrinterPortFromEnvironment(nullptr, fileSystem);
    FixedClock clock{CalendarDate{1994, 3, 7}};
    DataFiles files{fileSystem, *printer, clock};
};

// Two stored lines, as the invoice window leaves "aa21.yyy" after its total.
void writeInvoiceLines() {
    std::ofstream out("aa21.yyy", std::ios::binary);
    out << "BOLT\xFA"
           "Hex bolt\xFA"
           "2.50 4 10.00 0.83\r\n"
        << "LABOUR\xFA"
           "One hour\xFA"
           "5.50 1 5.50 0.00\r\n";
}

InvoiceContext invoiceInHand() {
    InvoiceContext invoice;
    invoice.accountNumber = "A100";
    invoice.invoiceNumber = 900000;
    invoice.buyerName = "BOB'S BIKES";
    invoice.buyerPoBox = "PO Box 7";
    invoice.buyerAddress = "9 Elm Rd";
    invoice.buyerCity = "Dayton OH";
    invoice.invoiceDate = "3/7/1994";
    invoice.dateOrdered = "3/1/1994";
    invoice.poNumber = "PO-55";
    invoice.terms = "Net 30";
    invoice.salesman = "SAM";
    invoice.shipping = 4;
    return invoice;
}

void printOneCopy(Books& books) {
    InvoiceContext invoice = invoiceInHand();
    printInvoice(books.files, invoice);
    books.files.printer.close();
    books.files.printerPort.endJob(std::source_location::current());
}

// The Print command of the invoice window, its prompt answered with `copies`.
void printCopiesOf(Books& books, int copies) {
    AnsweringUi ui;
    InvoiceContext invoice = invoiceInHand();
    std::string copiesText = std::to_string(copies);
    WindowModel window;
    printCopies(ui, books.files, invoice, copiesText, window);
    books.files.printer.close();
    if (ui.boxes != 0 || !window.closeRequested()) std::abort();
}

// The floor: the archive's bytes read and written to a new file, synced.
void plainCopyWithSync(const char* from, const char* to) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (in < 0 || out < 0) std::abort();
    const auto buffer = std::make_unique<char[]>(PlainCopyChunk);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), PlainCopyChunk);
        if (got < 0) std::abort();
        if (got == 0) break;
        if (::write(out, buffer.get(), static_cast<std::size_t>(got)) != got) std::abort();
    }
    if (::fsync(out) != 0) std::abort();
    ::close(out);
    ::close(in);
    ::unlink(to);
}

// This program again, printing one copy in `dir`; its peak in kilobytes.
long peakOfPrintingChild(const char* self, const std::filesystem::path& dir) {
    const std::string command = std::string("'") + self + "' --peak-print '" + dir.string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    return ::pclose(child) == 0 ? kilobytes : -1;
}

struct Options {
    std::vector<double> sizes = {1, 20, 200};
    int accounts = 100;
    int copies = 100;
    int repeat = 3;
    bool smoke = false;
};

struct Result {
    double megabytes = 0;
    double printMs = 1e300;
    double copyMs = 1e300;
    double rawReadMs = 0;
    std::vector<double> copiesMs;
    double storagePerCopy = 0;  // write_bytes, the median of the runs
    double callsPerCopy = 0;    // wchar
    long peakKilobytes = -1;
};

// The median of the bytes written per copy over the runs.
double perCopy(std::vector<double> bytes) { return median(std::move(bytes)); }

Result measure(const char* self, double megabytes, const Options& options) {
    const int repeat = options.repeat;
    const std::filesystem::path dir = temporaryDirectory("print-bench");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Result result;
    result.megabytes = megabytes;
    {
        Books books;
        BookShape shape;
        shape.archiveBytes = static_cast<std::size_t>(megabytes * BytesPerMegabyte);
        shape.accounts = options.accounts;
        writeBook(books.files, shape);
        writeInvoiceLines();
        printOneCopy(books);  // the first run warms the caches
        std::vector<double> rawReads;
        std::vector<double> storage;
        std::vector<double> calls;
        const std::vector<std::string_view> archive = {ArchiveFileName};
        for (int round = 0; round < repeat; ++round) {
            result.printMs = std::min(result.printMs, millisecondsOf([&] { printOneCopy(books); }));
            result.copyMs =
                std::min(result.copyMs, millisecondsOf([] { plainCopyWithSync("aa22.yyy", "plain.copy"); }));
            rawReads.push_back(millisecondsOf([&] {
                if (readRawBytes(books.fileSystem, archive) == 0) std::abort();
            }));
            const WrittenBytes before = ownWrittenBytes();
            result.copiesMs.push_back(millisecondsOf([&] { printCopiesOf(books, options.copies); }));
            const WrittenBytes after = ownWrittenBytes();
            storage.push_back(static_cast<double>(after.storage - before.storage) / options.copies);
            calls.push_back(static_cast<double>(after.calls - before.calls) / options.copies);
        }
        result.rawReadMs = median(rawReads);
        result.storagePerCopy = perCopy(storage);
        result.callsPerCopy = perCopy(calls);
    }
    result.peakKilobytes = peakOfPrintingChild(self, dir);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    return result;
}

// The progress call made before each copy (goOnWithCopy: its text and the
// call), in nanoseconds a copy, over all the copies of the largest print.
double nanosecondsOfACopysProgressCall() {
    GoingOn progress;
    const double ms = millisecondsOf([&] {
        for (int copy = 1; copy <= MaxCopies; ++copy) goOnWithCopy(progress, copy, MaxCopies);
    });
    return ms * 1e6 / MaxCopies + (progress.done < 0 ? 1 : 0);
}

}  // namespace
}  // namespace invoicedesk::bench

int main(int argc, char* argv[]) {
    using namespace invoicedesk::bench;
    if (argc == 3 && std::strcmp(argv[1], "--peak-print") == 0) {
        std::filesystem::current_path(argv[2]);
        Books books;
        printOneCopy(books);
        std::printf("%ld\n", ownPeakKilobytes());
        return 0;
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke") options.smoke = true;
        if (argument == "--megabytes" && i + 1 < argc) options.sizes = sizesFrom(argv[++i]);
        if (argument == "--accounts" && i + 1 < argc) options.accounts = std::max(1, std::atoi(argv[++i]));
        if (argument == "--copies" && i + 1 < argc) options.copies = std::max(1, std::atoi(argv[++i]));
        if (argument == "--repeat" && i + 1 < argc) options.repeat = std::max(1, std::atoi(argv[++i]));
    }
    if (options.smoke) {
        options.sizes = {SmokeMegabytes};
        options.repeat = 1;
        options.copies = 3;
    }
    try {
        std::printf(
            "Best of %d for one copy; the %d copies: median (min-max) of %d, bytes written a copy from "
            "/proc/self/io (write_bytes; wchar), the median\n\n",
            options.repeat, options.copies, options.repeat);
        std::printf(
            "| archive | raw read | plain copy + fsync | printed copy | ratio | %d copies | a copy of them | "
            "written a copy | write calls a copy | peak memory of a print |\n",
            options.copies);
        std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
        for (const double megabytes : options.sizes) {
            const std::string self = std::filesystem::canonical("/proc/self/exe").string();
            const Result r = measure(self.c_str(), megabytes, options);
            const auto [low, high] = std::minmax_element(r.copiesMs.begin(), r.copiesMs.end());
            const double copiesMs = median(r.copiesMs);
            std::printf(
                "| %.1f MB | %.2f ms | %.1f ms | %.1f ms | %.2fx | %.0f ms (%.0f-%.0f) | %.2f ms (%.1fx raw) | "
                "%.1f kB | %.1f kB | %ld kB |\n",
                r.megabytes, r.rawReadMs, r.copyMs, r.printMs, r.printMs / r.copyMs, copiesMs, *low, *high,
                copiesMs / options.copies, copiesMs / options.copies / r.rawReadMs, r.storagePerCopy / 1e3,
                r.callsPerCopy / 1e3, r.peakKilobytes);
            if (r.peakKilobytes < 0) return 1;
        }
        std::printf("\nthe progress call before each copy: %.0f ns\n", nanosecondsOfACopysProgressCall());
    } catch (const invoicedesk::FileFailure& failure) {
        std::fprintf(stderr, "print_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
