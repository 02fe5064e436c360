// One printed copy of an invoice (printInvoice: the page, the archive record
// appended through its staging copy, the counter) on generated books, timed
// against a plain copy of the archive to a new file with fsync; and the peak
// memory of a process that prints one copy, which must not grow with the
// archive.
//
//   print_bench [--megabytes 20,200] [--repeat 3] [--smoke]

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
#include "printing/print_invoice.h"
#include "system/file_failure.h"

namespace invoicedesk::bench {
namespace {

constexpr double SmokeMegabytes = 0.05;
constexpr std::size_t PlainCopyChunk = 1 << 20;

struct Books {
    PosixFileSystem fileSystem;
    NoPrinter printer;
    FixedClock clock{CalendarDate{1994, 3, 7}};
    DataFiles files{fileSystem, printer, clock};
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

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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

struct Result {
    double megabytes = 0;
    double printMs = 1e300;
    double copyMs = 1e300;
    long peakKilobytes = -1;
};

Result measure(const char* self, double megabytes, int repeat) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("print-bench-" + std::to_string(::getpid()));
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
        shape.accounts = 100;
        writeBook(books.files, shape);
        writeInvoiceLines();
        printOneCopy(books);  // the first run warms the caches
        for (int round = 0; round < repeat; ++round) {
            result.printMs = std::min(result.printMs, millisecondsOf([&] { printOneCopy(books); }));
            result.copyMs =
                std::min(result.copyMs, millisecondsOf([] { plainCopyWithSync("aa22.yyy", "plain.copy"); }));
        }
    }
    result.peakKilobytes = peakOfPrintingChild(self, dir);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    return result;
}

// Goes on at every step, as the dialog does while the user lets it be.
class GoingOn final : public WorkProgress {
public:
    bool goOn(const WorkStep& step) override {
        done += step.done;
        return true;
    }
    bool keepWaiting(bool) override { return true; }
    long long done = 0;
};

// The progress call made before each copy (goOnWithCopy: its text and the
// call), in nanoseconds a copy, over all the copies of the largest print.
double nanosecondsOfACopysProgressCall() {
    GoingOn progress;
    const double ms = millisecondsOf([&] {
        for (int copy = 1; copy <= MaxCopies; ++copy) goOnWithCopy(progress, copy, MaxCopies);
    });
    return ms * 1e6 / MaxCopies + (progress.done < 0 ? 1 : 0);
}

std::vector<double> sizesFrom(const std::string& list) {
    std::vector<double> sizes;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) sizes.push_back(std::atof(item.c_str()));
    return sizes;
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
    std::vector<double> sizes = {20, 200};
    int repeat = 3;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke") smoke = true;
        if (argument == "--megabytes" && i + 1 < argc) sizes = sizesFrom(argv[++i]);
        if (argument == "--repeat" && i + 1 < argc) repeat = std::atoi(argv[++i]);
    }
    if (smoke) {
        sizes = {SmokeMegabytes};
        repeat = 1;
    }
    try {
        std::printf("Best of %d; ratio = one printed copy / plain copy of the archive with fsync\n\n",
                    repeat);
        std::printf("| archive | plain copy + fsync | printed copy | ratio | peak memory of a print |\n");
        std::printf("|---|---|---|---|---|\n");
        for (const double megabytes : sizes) {
            const std::string self = std::filesystem::canonical("/proc/self/exe").string();
            const Result r = measure(self.c_str(), megabytes, repeat);
            std::printf("| %.1f MB | %.1f ms | %.1f ms | %.2fx | %ld kB |\n", r.megabytes, r.copyMs,
                        r.printMs, r.printMs / r.copyMs, r.peakKilobytes);
            if (r.peakKilobytes < 0) return 1;
        }
        std::printf("\nthe progress call before each copy: %.0f ns\n", nanosecondsOfACopysProgressCall());
    } catch (const invoicedesk::FileFailure& failure) {
        std::fprintf(stderr, "print_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
