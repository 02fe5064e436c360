// Times the program's reading paths over generated books at several sizes,
// each as a ratio to reading the same files once in the same run:
//   - Find Invoice of the last invoice (locateInvoice: the prompt answered,
//     the archive searched, the company lines read), the first and the
//     second find of one run (fresh file objects and seams), against the
//     archive;
//   - the numbering pass of the invoice window (readInvoiceNumbering), the
//     first and the second of one run, against the archive;
//   - the sales report (printSalesReport), against "aa1.yyy", "dbase.yyy"
//     and the archive;
//   - choosing the last product of the list (findProductRecord on "aa3.yyy"),
//     against "aa3.yyy";
// and the peak memory of the report, of a find and of a numbering pass, each
// in a child process of its own, beside a child that only sets the seams up.
// With --callgrind, the instructions valgrind's callgrind counts in a child
// inside printSalesReport (given per item line), locateInvoice and
// readInvoiceNumbering (per record); the system's work is not counted.
//
//   books_bench [--sizes 1,5,20] [--accounts N] [--repeat R] [--seed S]
//               [--callgrind] [--smoke]
//
// A size is the archive's size in megabytes; a book of M megabytes holds
// 500 x M products and N accounts (by default 100 x M: 2,000 at 20 MB).
// --smoke: one tiny book, each path run once and checked; no timing.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "book_generator.h"
#include "data/archive_file.h"
#include "data/data_files.h"
#include "data/product_files.h"
#include "invoice/invoice_numbering.h"
#include "lookup/find_invoice.h"
#include "product_list.h"
#include "report/sales_report.h"
#include "system/clock.h"
#include "system/file_failure.h"
#include "system/file_system.h"

namespace invoicedesk::bench {
namespace {

constexpr unsigned char EndOfReport = 18;
constexpr double SmokeMegabytes = 0.05;

// Keeps the count and the last byte of what it is sent, so that the report's
// output costs no more than the report itself.
class CountingPrinter final : public PrinterPort {
public:
    void send(std::string_view bytes, const std::source_location&) override {
        count += bytes.size();
        if (!bytes.empty()) last = static_cast<unsigned char>(bytes.back());
    }
    void endJob(const std::source_location&) override {}
    std::size_t count = 0;
    unsigned char last = 0;
};

// The seams of one run in the current directory.
struct Books {
    PosixFileSystem fileSystem;
    CountingPrinter printer;
    FixedClock clock{CalendarDate{1994, 3, 7}};
    DataFiles files{fileSystem, printer, clock};
};

// The plain sequential read the paths are measured against: every line of
// every file, in order, taken by the standard library's line reader.
std::size_t readLines(const std::vector<std::string_view>& names) {
    std::size_t bytes = 0;
    std::string line;
    for (const std::string_view name : names) {
        std::ifstream in{std::string(name), std::ios::binary};
        while (std::getline(in, line)) bytes += line.size() + 1;
    }
    return bytes;
}

// Every time of each of several paths, taken in turns so that a busy
// machine slows them alike; the median of each is reported.
struct Timings {
    std::vector<std::vector<double>> runs;
    explicit Timings(std::size_t paths) : runs(paths) {}
    void take(std::size_t path, const std::function<void()>& run) {
        runs[path].push_back(millisecondsOf(run));
    }
    std::vector<double> medians() const {
        std::vector<double> medians;
        for (const std::vector<double>& times : runs) medians.push_back(median(times));
        return medians;
    }
};

enum Path : std::size_t {
    ArchiveLines,
    ArchiveBytes,
    ReportLines,
    ReportBytes,
    ProductLines,
    ProductBytes,
    FindFirst,
    FindSecond,
    NumberingFirst,
    NumberingSecond,
    Report,
    ChooseProduct,
    PathCount
};

const std::vector<std::string_view> ArchiveFiles = {ArchiveFileName};
const std::vector<std::string_view> ReportFiles = {SetupFileName, AccountsFileName, ArchiveFileName};
const std::vector<std::string_view> ProductFiles = {ProductsFileName};

struct SizeResult {
    double megabytes = 0;
    BookFacts facts;
    int products = 0;
    std::vector<double> best;  // the medians
    long peakKilobytes = 0;    // of the report
    long findPeakKilobytes = 0;
    long numberingPeakKilobytes = 0;
    long baselineKilobytes = 0;
    // With --callgrind: the instructions of one report, find and numbering pass.
    double reportInstructions = 0;
    double findInstructions = 0;
    double numberingInstructions = 0;
};

// The counter of the books in `dir`: the generator leaves the last archived
// number in it.
long long lastNumberOf(const std::filesystem::path& dir) {
    std::ifstream in(dir / std::string(CounterFileName));
    long long number = -1;
    in >> number;
    return number;
}

// Runs this program again in `mode` on the books in `dir` (under `wrapper`,
// when given) and returns the number the child prints: its peak resident set
// in kilobytes; -1 when it fails.
long peakOfChild(const char* self, const char* mode, const std::filesystem::path& dir,
                 const std::string& wrapper = "") {
    const std::string command = wrapper + "'" + self + "' " + mode + " '" + dir.string() + "' --last " +
                                std::to_string(lastNumberOf(dir));
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    return ::pclose(child) == 0 ? kilobytes : -1;
}

// The child of a peak measurement: the seams set up, then the report, a find
// of invoice `last`, a numbering pass or nothing; prints its peak in
// kilobytes.
int runPeakChild(std::string_view mode, const char* dir, double last) {
    std::filesystem::current_path(dir);
    Books books;
    if (mode == "--peak-report") {
        books.files.printer.create("lpt1");
        printSalesReport(books.files);
        if (books.printer.last != EndOfReport) return 1;
    } else if (mode == "--peak-find") {
        AnsweringUi ui;
        std::string text = std::to_string(static_cast<long long>(last));
        if (!locateInvoice(ui, books.files, text).record) return 1;
    } else if (mode == "--peak-numbering") {
        if (readInvoiceNumbering(books.files).highestArchived != static_cast<std::int32_t>(last)) return 1;
    }
    std::printf("%ld\n", ownPeakKilobytes());
    return 0;
}

// The instructions valgrind's callgrind counts inside `function` (and what it
// calls), in a child that runs `mode` on the books in `dir` once; -1 when it
// fails.
double instructionsOf(const char* self, const char* mode, const char* function,
                      const std::filesystem::path& dir) {
    const std::filesystem::path counts = dir / "callgrind.out";
    const std::string wrapper = std::string("valgrind --tool=callgrind -q --toggle-collect='") + function +
                                "' --callgrind-out-file='" + counts.string() + "' ";
    if (peakOfChild(self, mode, dir, wrapper) < 0) return -1;
    std::ifstream in(counts);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
        }
    }
    return -1;
}

struct Options {
    std::vector<double> sizes = {1, 5, 20};
    int accounts = 0;  // 0: 100 x M
    int repeat = 5;
    std::uint64_t seed = 1;
    bool callgrind = false;
    bool smoke = false;
};

SizeResult measureSize(const char* self, const std::filesystem::path& dir, double megabytes,
                       const Options& options) {
    const int repeat = options.repeat;
    const std::uint64_t seed = options.seed;
    const bool smoke = options.smoke;
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    Books books;
    DataFiles& files = books.files;

    SizeResult result;
    result.megabytes = megabytes;
    BookShape shape;
    shape.seed = seed;
    shape.accounts = options.accounts > 0 ? options.accounts
                                          : std::max(1, static_cast<int>(megabytes * AccountsPerMegabyte));
    shape.archiveBytes = static_cast<std::size_t>(megabytes * BytesPerMegabyte);
    shape.maxItemsPerRecord = MostLinesPerInvoice;
    result.facts = writeBook(files, shape);
    result.products = std::max(1, static_cast<int>(megabytes * ProductsPerMegabyte));
    const std::string lastCode = writeProductList(files, result.products, seed);

    // The last record's number: the counter holds it.
    double lastNumber = 0;
    scanArchive(files.archive, [&](ArchiveRecord&& record) {
        lastNumber = record.header.invoiceNumber;
        return true;
    });
    files.archive.close();

    Timings timings(PathCount);
    bool foundEach = true;
    bool numberedEach = true;
    std::optional<ProductLookup> product;
    std::size_t sink = 0;
    const std::string lastNumberText = std::to_string(static_cast<long long>(lastNumber));
    for (int round = 0; round < repeat; ++round) {
        timings.take(ArchiveLines, [&] { sink += readLines(ArchiveFiles); });
        timings.take(ArchiveBytes, [&] { sink += readRawBytes(books.fileSystem, ArchiveFiles); });
        {
            // A run of the program: the seams and file objects made afresh,
            // then Find Invoice twice.
            Books run;
            AnsweringUi ui;
            for (const Path path : {FindFirst, FindSecond}) {
                timings.take(path, [&] {
                    std::string text = lastNumberText;
                    const InvoiceFind find = locateInvoice(ui, run.files, text);
                    foundEach = foundEach && find.record && find.record->header.invoiceNumber == lastNumber;
                });
            }
        }
        {
            // Another run: the invoice window's numbering pass twice.
            Books run;
            for (const Path path : {NumberingFirst, NumberingSecond}) {
                timings.take(path, [&] {
                    const InvoiceNumbering numbering = readInvoiceNumbering(run.files);
                    numberedEach =
                        numberedEach && numbering.highestArchived == static_cast<std::int32_t>(lastNumber);
                });
            }
        }
        timings.take(ReportLines, [&] { sink += readLines(ReportFiles); });
        timings.take(ReportBytes, [&] { sink += readRawBytes(books.fileSystem, ReportFiles); });
        timings.take(Report, [&] {
            books.printer.count = 0;
            files.printer.create("lpt1");
            printSalesReport(files);
            files.printer.close();
        });
        timings.take(ProductLines, [&] { sink += readLines(ProductFiles); });
        timings.take(ProductBytes, [&] { sink += readRawBytes(books.fileSystem, ProductFiles); });
        timings.take(ChooseProduct, [&] { product = findProductRecord(files, lastCode); });
    }
    result.best = timings.medians();

    const bool sound = sink > 0 && foundEach && numberedEach && product && books.printer.last == EndOfReport;
    if (!sound) {
        std::fprintf(stderr, "books_bench: a path did not give what the generated book holds\n");
        std::exit(1);
    }
    if (!smoke) {
        result.baselineKilobytes = peakOfChild(self, "--peak-baseline", dir);
        result.peakKilobytes = peakOfChild(self, "--peak-report", dir);
        result.findPeakKilobytes = peakOfChild(self, "--peak-find", dir);
        result.numberingPeakKilobytes = peakOfChild(self, "--peak-numbering", dir);
    }
    if (options.callgrind) {
        result.reportInstructions =
            instructionsOf(self, "--peak-report", "invoicedesk::printSalesReport*", dir);
        result.findInstructions = instructionsOf(self, "--peak-find", "invoicedesk::locateInvoice*", dir);
        result.numberingInstructions =
            instructionsOf(self, "--peak-numbering", "invoicedesk::readInvoiceNumbering*", dir);
    }
    return result;
}

double megabytesOf(const SizeResult& r) {
    return static_cast<double>(r.facts.archiveBytes) / BytesPerMegabyte;
}

// Above the baseline child, in megabytes.
double aboveBaseline(const SizeResult& r, long kilobytes) {
    return static_cast<double>(kilobytes - r.baselineKilobytes) / 1e3;
}

void printTable(const std::vector<SizeResult>& results, int repeat, bool callgrind) {
    std::printf(
        "Median of %d runs; x raw = the path / a raw sequential read (64 KiB reads) of the files it reads, "
        "in the same run; 1st / 2nd = the first and the second in one run of the program\n\n",
        repeat);
    std::printf(
        "| archive | accounts | products | records | raw read (archive) | find last 1st | find last 2nd "
        "| numbering 1st | numbering 2nd | raw read (report files) | sales report | choose product |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SizeResult& r : results) {
        const auto& m = r.best;
        const double raw = m[ArchiveBytes];
        std::printf(
            "| %.1f MB | %d | %d | %d | %.2f ms | %.2f ms (%.1fx raw) | %.2f ms (%.1fx raw) | %.2f ms (%.1fx raw) "
            "| %.2f ms (%.1fx raw) | %.2f ms | %.1f ms (%.1fx raw) | %.3f ms (%.1fx raw) |\n",
            megabytesOf(r), r.facts.accounts, r.products, r.facts.records, raw, m[FindFirst],
            m[FindFirst] / raw, m[FindSecond], m[FindSecond] / raw, m[NumberingFirst],
            m[NumberingFirst] / raw, m[NumberingSecond], m[NumberingSecond] / raw, m[ReportBytes], m[Report],
            m[Report] / m[ReportBytes], m[ChooseProduct], m[ChooseProduct] / m[ProductBytes]);
    }
    std::printf("\nPer megabyte of archive (linear growth keeps these flat):\n");
    for (const SizeResult& r : results) {
        const double mb = megabytesOf(r);
        std::printf(
            "  %5.1f MB: raw %.3f ms/MB, find %.2f ms/MB, numbering %.2f ms/MB, report %.2f ms/MB, "
            "product %.4f ms/MB\n",
            mb, r.best[ArchiveBytes] / mb, r.best[FindFirst] / mb, r.best[NumberingFirst] / mb,
            r.best[Report] / mb, r.best[ChooseProduct] / mb);
    }
    std::printf(
        "\nPeak memory (VmHWM of a child each) beyond the baseline child that only sets the seams up:\n");
    for (const SizeResult& r : results) {
        const double mb = megabytesOf(r);
        std::printf(
            "  %5.1f MB: baseline %.1f MB; report +%.1f MB (%.2f x archive), find +%.1f MB, numbering +%.1f MB\n",
            mb, static_cast<double>(r.baselineKilobytes) / 1e3, aboveBaseline(r, r.peakKilobytes),
            aboveBaseline(r, r.peakKilobytes) / mb, aboveBaseline(r, r.findPeakKilobytes),
            aboveBaseline(r, r.numberingPeakKilobytes));
    }
    if (callgrind) {
        std::printf(
            "\nInstructions (callgrind, inside the path's own function, the system's work not counted):\n");
        for (const SizeResult& r : results) {
            const auto per = [&](long long lines) {
                return r.reportInstructions / static_cast<double>(std::max(1LL, lines));
            };
            std::printf(
                "  %5.1f MB: report %.0f M: %.0f an item line of the archive (%lld), %.0f a detail line printed "
                "(%lld); find %.1f M, numbering %.1f M: %.0f, %.0f a record\n",
                megabytesOf(r), r.reportInstructions / 1e6, per(r.facts.itemLines), r.facts.itemLines,
                per(r.facts.reportItemLines), r.facts.reportItemLines, r.findInstructions / 1e6,
                r.numberingInstructions / 1e6, r.findInstructions / r.facts.records,
                r.numberingInstructions / r.facts.records);
        }
    }
}

int run(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view arg = argv[index];
        const auto value = [&]() -> const char* {
            if (index + 1 >= argc) {
                std::fprintf(stderr, "books_bench: %s needs a value\n", argv[index]);
                std::exit(2);
            }
            return argv[++index];
        };
        if (arg == "--peak-report" || arg == "--peak-baseline" || arg == "--peak-find" ||
            arg == "--peak-numbering") {
            const char* dir = value();
            const double last = index + 2 < argc ? std::strtod(argv[index + 2], nullptr) : 0;
            return runPeakChild(arg, dir, last);
        }
        if (arg == "--sizes") {
            options.sizes = sizesFrom(value());
        } else if (arg == "--accounts") {
            options.accounts = std::max(0, std::atoi(value()));
        } else if (arg == "--repeat") {
            options.repeat = std::max(1, std::atoi(value()));
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value(), nullptr, 10);
        } else if (arg == "--callgrind") {
            options.callgrind = true;
        } else if (arg == "--smoke") {
            options.smoke = true;
        } else {
            std::fprintf(stderr, "books_bench: unknown option %s\n", argv[index]);
            return 2;
        }
    }
    if (options.smoke) {
        options.sizes = {SmokeMegabytes};
        options.repeat = 1;
    }

    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path root = temporaryDirectory("invoicedesk-books-bench");
    std::vector<SizeResult> results;
    for (const double megabytes : options.sizes) {
        results.push_back(
            measureSize(self.c_str(), root / std::to_string(results.size()), megabytes, options));
        std::filesystem::current_path(previous);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);

    if (options.smoke) {
        const SizeResult& r = results.front();
        std::printf("books_bench smoke: %d accounts, %d products, %d records, %zu archive bytes: ok\n",
                    r.facts.accounts, r.products, r.facts.records, r.facts.archiveBytes);
        return 0;
    }
    printTable(results, options.repeat, options.callgrind);
    return 0;
}

}  // namespace
}  // namespace invoicedesk::bench

int main(int argc, char** argv) {
    try {
        return invoicedesk::bench::run(argc, argv);
    } catch (const invoicedesk::FileFailure& failure) {
        std::fprintf(stderr, "books_bench: %s (%s)\n", failure.boxText().c_str(), failure.cause().c_str());
        return 1;
    }
}
