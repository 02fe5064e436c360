// Times the program's reading paths over generated books at several sizes,
// each as a ratio to reading the same files once in the same run:
//   - find the last invoice of the archive (findArchivedInvoice, the scan of
//     Find Invoice), against the archive;
//   - the sales report (printSalesReport), against "aa1.yyy", "dbase.yyy"
//     and the archive;
//   - choosing the last product of the list (findProductRecord on "aa3.yyy"),
//     against "aa3.yyy";
// and the report's peak memory, measured in a child process of its own.
//
//   books_bench [--sizes 1,5,20] [--repeat R] [--seed S] [--smoke]
//
// A size is the archive's size in megabytes; a book of M megabytes holds
// 100 x M accounts and 500 x M products (2,000 and 10,000 at 20 MB).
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

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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

// The floor beneath it: the bytes alone, in 64 KiB reads into one buffer,
// through the program's file seam.
std::size_t readBytes(FileSystem& fileSystem, const std::vector<std::string_view>& names) {
    constexpr std::size_t Chunk = 64 * 1024;
    std::string buffer(Chunk, '\0');
    std::size_t total = 0;
    for (const std::string_view name : names) {
        int handle = 0;
        if (fileSystem.openRead(std::string(name), handle) != 0) std::abort();
        for (std::size_t got = 1; got > 0;) {
            if (fileSystem.read(handle, buffer.data(), buffer.size(), got) != 0) std::abort();
            total += got;
        }
        fileSystem.close(handle);
    }
    return total;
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
        for (std::vector<double> times : runs) {
            std::sort(times.begin(), times.end());
            medians.push_back(times.empty() ? 0.0 : times[times.size() / 2]);
        }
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
    FindLast,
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
    long peakKilobytes = 0;
    long baselineKilobytes = 0;
};

// Runs this program again in `mode` on the books in `dir` and returns the
// child's peak resident set in kilobytes, or -1.
long peakOfChild(const char* self, const char* mode, const std::filesystem::path& dir) {
    const std::string command = std::string("'") + self + "' " + mode + " '" + dir.string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    return ::pclose(child) == 0 ? kilobytes : -1;
}

// The child of a peak measurement: the seams set up, then the report or not;
// prints its peak in kilobytes.
int runPeakChild(std::string_view mode, const char* dir) {
    std::filesystem::current_path(dir);
    Books books;
    if (mode == "--peak-report") {
        books.files.printer.create("lpt1");
        printSalesReport(books.files);
        if (books.printer.last != EndOfReport) return 1;
    }
    std::printf("%ld\n", ownPeakKilobytes());
    return 0;
}

SizeResult measureSize(const char* self, const std::filesystem::path& dir, double megabytes, int repeat,
                       std::uint64_t seed, bool smoke) {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    Books books;
    DataFiles& files = books.files;

    SizeResult result;
    result.megabytes = megabytes;
    BookShape shape;
    shape.seed = seed;
    shape.accounts = std::max(1, static_cast<int>(megabytes * AccountsPerMegabyte));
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
    std::optional<ArchiveRecord> found;
    std::optional<ProductLookup> product;
    std::size_t sink = 0;
    for (int round = 0; round < repeat; ++round) {
        timings.take(ArchiveLines, [&] { sink += readLines(ArchiveFiles); });
        timings.take(ArchiveBytes, [&] { sink += readBytes(books.fileSystem, ArchiveFiles); });
        timings.take(FindLast, [&] {
            found = findArchivedInvoice(files.archive, lastNumber);
            files.archive.close();
        });
        timings.take(ReportLines, [&] { sink += readLines(ReportFiles); });
        timings.take(ReportBytes, [&] { sink += readBytes(books.fileSystem, ReportFiles); });
        timings.take(Report, [&] {
            books.printer.count = 0;
            files.printer.create("lpt1");
            printSalesReport(files);
            files.printer.close();
        });
        timings.take(ProductLines, [&] { sink += readLines(ProductFiles); });
        timings.take(ProductBytes, [&] { sink += readBytes(books.fileSystem, ProductFiles); });
        timings.take(ChooseProduct, [&] { product = findProductRecord(files, lastCode); });
    }
    result.best = timings.medians();

    const bool sound = sink > 0 && found && found->header.invoiceNumber == lastNumber && product &&
                       books.printer.last == EndOfReport;
    if (!sound) {
        std::fprintf(stderr, "books_bench: a path did not give what the generated book holds\n");
        std::exit(1);
    }
    if (!smoke) {
        result.baselineKilobytes = peakOfChild(self, "--peak-baseline", dir);
        result.peakKilobytes = peakOfChild(self, "--peak-report", dir);
    }
    return result;
}

void printTable(const std::vector<SizeResult>& results, int repeat) {
    std::printf(
        "Median of %d runs; x raw = the path / a raw sequential read (64 KiB reads) of the files it reads, "
        "in the same run\n\n",
        repeat);
    std::printf(
        "| archive | accounts | products | records | raw read (archive) | find last | raw read (report files) "
        "| sales report | choose product | report peak | baseline | peak - baseline |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SizeResult& r : results) {
        const auto& m = r.best;
        std::printf(
            "| %.1f MB | %d | %d | %d | %.2f ms | %.2f ms (%.1fx raw) | %.2f ms | %.1f ms (%.1fx raw) | "
            "%.3f ms (%.1fx raw) | %.1f MB | %.1f MB | %.2f x archive |\n",
            static_cast<double>(r.facts.archiveBytes) / BytesPerMegabyte, r.facts.accounts, r.products,
            r.facts.records, m[ArchiveBytes], m[FindLast], m[FindLast] / m[ArchiveBytes], m[ReportBytes],
            m[Report], m[Report] / m[ReportBytes], m[ChooseProduct], m[ChooseProduct] / m[ProductBytes],
            static_cast<double>(r.peakKilobytes) / 1e3, static_cast<double>(r.baselineKilobytes) / 1e3,
            static_cast<double>(r.peakKilobytes - r.baselineKilobytes) * 1e3 /
                static_cast<double>(r.facts.archiveBytes));
    }
    std::printf("\nPer megabyte of archive (linear growth keeps these flat):\n");
    for (const SizeResult& r : results) {
        const double mb = static_cast<double>(r.facts.archiveBytes) / BytesPerMegabyte;
        std::printf("  %5.1f MB: find %.2f ms/MB, report %.2f ms/MB, product %.4f ms/MB\n", mb,
                    r.best[FindLast] / mb, r.best[Report] / mb, r.best[ChooseProduct] / mb);
    }
}

int run(int argc, char** argv) {
    std::vector<double> sizes = {1, 5, 20};
    int repeat = 5;
    std::uint64_t seed = 1;
    bool smoke = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view arg = argv[index];
        const auto value = [&]() -> const char* {
            if (index + 1 >= argc) {
                std::fprintf(stderr, "books_bench: %s needs a value\n", argv[index]);
                std::exit(2);
            }
            return argv[++index];
        };
        if (arg == "--peak-report" || arg == "--peak-baseline") return runPeakChild(arg, value());
        if (arg == "--sizes") {
            sizes.clear();
            for (std::string_view list = value(); !list.empty();) {
                const std::size_t comma = list.find(',');
                sizes.push_back(std::strtod(std::string(list.substr(0, comma)).c_str(), nullptr));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        } else if (arg == "--repeat") {
            repeat = std::max(1, std::atoi(value()));
        } else if (arg == "--seed") {
            seed = std::strtoull(value(), nullptr, 10);
        } else if (arg == "--smoke") {
            smoke = true;
        } else {
            std::fprintf(stderr, "books_bench: unknown option %s\n", argv[index]);
            return 2;
        }
    }
    if (smoke) {
        sizes = {SmokeMegabytes};
        repeat = 1;
    }

    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("invoicedesk-books-bench-" + std::to_string(::getpid()));
    std::vector<SizeResult> results;
    for (const double megabytes : sizes) {
        results.push_back(
            measureSize(self.c_str(), root / std::to_string(results.size()), megabytes, repeat, seed, smoke));
        std::filesystem::current_path(previous);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);

    if (smoke) {
        const SizeResult& r = results.front();
        std::printf("books_bench smoke: %d accounts, %d products, %d records, %zu archive bytes: ok\n",
                    r.facts.accounts, r.products, r.facts.records, r.facts.archiveBytes);
        return 0;
    }
    printTable(results, repeat);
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
