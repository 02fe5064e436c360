// Times the sales report over a generated set of books (by default 2,000
// accounts and a 20 MB archive) and gives it as a ratio to reading the
// archive once in the same run.
//
//   report_bench [--accounts N] [--megabytes M] [--repeat R] [--seed S] [--smoke]
//
// --smoke: a tiny book, one run of each, the report checked; no timing.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book_generator.h"
#include "data/archive_file.h"
#include "data/data_files.h"
#include "report/sales_report.h"
#include "system/clock.h"
#include "system/file_failure.h"
#include "system/file_system.h"

namespace invoicedesk::bench {
namespace {

// Keeps the count and the last byte of what it is sent: the report's output
// costs no more than the report itself.
class CountingPrinter final : public PrinterPort {
public:
    void send(std::string_view bytes, const std::source_location&) override {
        count += bytes.size();
        if (!bytes.empty()) last = bytes.back();
    }
    void endJob(const std::source_location&) override {}
    std::size_t count = 0;
    char last = 0;
};

// Told of every section, as the Report command's dialog is, and always going
// on: the cost of the progress calls is in the timing.
class GoingOn final : public WorkProgress {
public:
    bool goOn(const WorkStep& step) override {
        steps += step.done >= 0 ? 1 : 0;
        return true;
    }
    bool keepWaiting(bool) override { return true; }
    long steps = 0;
};

struct Options {
    int accounts = 2000;
    std::size_t megabytes = 20;
    int repeat = 5;
    std::uint64_t seed = 1;
    bool smoke = false;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view arg = argv[index];
        const auto value = [&] {
            return index + 1 < argc ? std::strtoull(argv[++index], nullptr, 10) : 0ULL;
        };
        if (arg == "--accounts")
            options.accounts = static_cast<int>(value());
        else if (arg == "--megabytes")
            options.megabytes = value();
        else if (arg == "--repeat")
            options.repeat = static_cast<int>(value());
        else if (arg == "--seed")
            options.seed = value();
        else if (arg == "--smoke")
            options.smoke = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[index]);
            std::exit(2);
        }
    }
    return options;
}

// The time of one run, in milliseconds.
double timed(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// One raw sequential read of the archive's bytes through the file seam, in
// 64 KiB reads.
std::size_t readArchiveBytes(FileSystem& fileSystem) {
    FileHandle handle;
    if (fileSystem.openRead(std::string(ArchiveFileName), handle) != 0) std::abort();
    std::string buffer(1 << 16, '\0');
    std::size_t total = 0;
    for (std::size_t got = 1; got > 0;) {
        if (fileSystem.read(handle.id(), buffer.data(), buffer.size(), got) != 0) std::abort();
        total += got;
    }
    return total;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Every record read whole through the archive reader.
std::size_t scanRecords(TextFile& archive) {
    std::size_t records = 0;
    scanArchive(archive, [&](ArchiveRecord&&) {
        ++records;
        return true;
    });
    archive.close();
    return records;
}

int run(const Options& options) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("invoicedesk-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    PosixFileSystem fileSystem;
    CountingPrinter printer;
    FixedClock clock(CalendarDate{1994, 3, 7});
    DataFiles files(fileSystem, printer, clock);

    BookShape shape;
    shape.seed = options.seed;
    shape.accounts = options.smoke ? 12 : options.accounts;
    shape.archiveBytes = options.smoke ? 20000 : options.megabytes * 1000 * 1000;
    const auto generated = std::chrono::steady_clock::now();
    const BookFacts facts = writeBook(files, shape);
    const std::chrono::duration<double> generation = std::chrono::steady_clock::now() - generated;

    const int repeat = options.smoke ? 1 : options.repeat;
    std::size_t bytesRead = 0;
    std::size_t records = 0;
    SalesReportSummary summary;
    GoingOn progress;
    // The three are taken in turn in every round, so that a busy machine
    // slows them alike.
    std::vector<double> reads, scans, reports;
    for (int round = 0; round < repeat; ++round) {
        reads.push_back(timed([&] { bytesRead = readArchiveBytes(fileSystem); }));
        scans.push_back(timed([&] { records = scanRecords(files.archive); }));
        reports.push_back(timed([&] {
            printer.count = 0;
            files.printer.create("lpt1");
            summary = printSalesReport(files, &progress);
        }));
    }
    const double readMs = median(reads);
    const double scanMs = median(scans);
    const double reportMs = median(reports);

    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    const bool sound = bytesRead == facts.archiveBytes &&
                       records == static_cast<std::size_t>(facts.records) &&
                       summary.unlistedRecords == facts.unlistedRecords && printer.last == '\x12';
    if (!sound) {
        std::fprintf(stderr, "report_bench: the report or the scan did not match the generated book\n");
        return 1;
    }
    if (options.smoke) {
        std::printf("bench_smoke: %d accounts, %d records, %zu archive bytes, %zu report bytes: ok\n",
                    facts.accounts, facts.records, facts.archiveBytes, printer.count);
        return 0;
    }
    std::printf(
        "book: %d accounts, %d records (%d of unlisted accounts, %d without items), %.1f MB archive, "
        "generated in %.1f s\n",
        facts.accounts, facts.records, facts.unlistedRecords, facts.itemlessRecords,
        static_cast<double>(facts.archiveBytes) / 1e6, generation.count());
    std::printf("report output: %.1f MB; median of %d runs\n", static_cast<double>(printer.count) / 1e6,
                repeat);
    std::printf("  raw read of the archive     %9.1f ms\n", readMs);
    std::printf("  one record scan (parsed)    %9.1f ms  (%.2f x raw read)\n", scanMs, scanMs / readMs);
    std::printf("  sales report                %9.1f ms  (%.2f x raw read, %.2f x record scan)\n", reportMs,
                reportMs / readMs, reportMs / scanMs);
    std::printf("  per-account rescan, estimated %.0f s (%d record scans)\n",
                scanMs * facts.accounts / 1000.0, facts.accounts);
    return 0;
}

}  // namespace
}  // namespace invoicedesk::bench

int main(int argc, char** argv) {
    try {
        return invoicedesk::bench::run(invoicedesk::bench::parse(argc, argv));
    } catch (const invoicedesk::FileFailure& failure) {
        std::fprintf(stderr, "report_bench: %s (%s)\n", failure.boxText().c_str(), failure.cause().c_str());
        return 1;
    }
}
