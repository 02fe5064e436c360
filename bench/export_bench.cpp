// Times invoice-desk-export's work (exportBooks: the four CSV files written
// and put in place, synced) over generated books, against reading the
// archive once in the same run: its bytes alone (64 KiB reads through the
// file seam) and its lines (std::getline). The export's peak memory is
// measured in a child process of its own, against a child that only starts.
//
//   export_bench [--megabytes M] [--repeat R] [--seed S] [--smoke]
//
// The book of M megabytes (default 20) holds 100 x M accounts, 500 x M
// products and invoices of 1 to 24 lines, with every oddity (copies,
// records without items, records of deleted accounts).
// --smoke: a tiny book exported once and checked; nothing timed.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "book_generator.h"
#include "data/data_files.h"
#include "export/books_export.h"
#include "export/folder_file_systems.h"
#include "product_list.h"
#include "system/file_system.h"

namespace invoicedesk::bench {
namespace {

// An output folder that takes every byte and keeps none: the export's own
// work without the disk's.
class DiscardingFolder final : public FileSystem {
public:
    int namesAlike(const std::string&, std::vector<std::string>&) override { return ENOSYS; }
    // Reading finds no file, and getAttributes gives the same ENOENT, so the folder looks empty
    // however much was written to it before.
    int openRead(const std::string&, FileHandle&) override { return ENOENT; }
    int openWrite(const std::string&, WriteMode, FileHandle& handle) override {
        // The id 1 is only a placeholder: no descriptor is opened, and the methods here ignore the
        // id they are given, so several handles may share it.
        handle = FileHandle(*this, 1);
        return 0;
    }
    int openDestination(const std::string&, FileHandle&) override { return ENOTSUP; }
    int createUnique(const std::string&, std::string&, FileHandle&) override { return ENOTSUP; }
    int copyRange(int, int, std::size_t, std::size_t& copied) override {
        // The count is cleared before the refusal, so a caller that looks at it sees that nothing
        // was copied.
        copied = 0;
        return ENOTSUP;
    }
    int lockDirectory() override { return ENOTSUP; }
    int openDirectory(const std::string&, FileHandle&) override { return ENOTSUP; }
    int createInDirectory(int, const std::string&, FileHandle&) override { return ENOTSUP; }
    int removeInDirectory(int, const std::string&) override { return ENOTSUP; }
    int read(int, char*, std::size_t, std::size_t& got) override {
        // Zero bytes with a zero result means end of file, the same convention readBytes relies on
        // to leave its loop.
        got = 0;
        return 0;
    }
    int write(int, const char*, std::size_t size) override {
        // Only the size is used. The bytes themselves are never looked at, so the time left is
        // that of producing them.
        written += size;
        return 0;
    }
    int sync(int) override { return 0; }
    int close(int) override { return 0; }
    int rename(const std::string&, const std::string&) override { return 0; }
    int remove(const std::string&) override { return 0; }
    int syncDirectory() override { return 0; }
    int getAttributes(const std::string&, int&) override { return ENOENT; }
    int setAttributes(const std::string&, int) override { return 0; }
    int makeDirectory(const std::string&) override { return 0; }
    std::size_t written = 0;
};

// The steady clock cannot jump when the wall clock is set, so a difference is never negative. The
// result keeps fractions of a millisecond.
double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The 1 added per line stands for the newline getline takes off, so the sum equals the file size
// when the last line ends in one. Binary mode keeps any carriage return in the count. A file that
// cannot be opened gives 0.
std::size_t readLines(const std::string& path) {
    std::size_t bytes = 0;
    std::string line;
    std::ifstream in{path, std::ios::binary};
    while (std::getline(in, line)) bytes += line.size() + 1;
    return bytes;
}

std::size_t readBytes(FileSystem& fileSystem, const std::string& path) {
    constexpr std::size_t Chunk = 64 * 1024;
    std::string buffer(Chunk, '\0');
    std::size_t total = 0;
    FileHandle handle;
    if (fileSystem.openRead(path, handle) != 0) std::abort();
    // got starts at 1 only to enter the loop; a read of 0 bytes ends it. With full reads, 100,000
    // bytes arrive as 65,536, then 34,464, then 0. Short reads are fine too, since total adds what
    // really came.
    for (std::size_t got = 1; got > 0;) {
        if (fileSystem.read(handle.id(), buffer.data(), buffer.size(), got) != 0) std::abort();
        total += got;
    }
    return total;
}

// With no outFolder the files go to "out" on disk; otherwise they go to the folder passed in,
// while the books are still read from disk. Messages are held in memory and printed only when the
// export is not complete, so a good run is timed without terminal output.
ExportStatus exportOnce(const std::filesystem::path& dir, FileSystem* outFolder = nullptr) {
    PosixFileSystem system;
    FolderFileSystem books(system, (dir / "books").string());
    FolderFileSystem outOnDisk(system, (dir / "out").string());
    FileSystem& out = outFolder != nullptr ? *outFolder : outOnDisk;
    std::ostringstream messages;
    const ExportStatus status = exportBooks(books, out, ExportOptions{}, messages);
    if (status != ExportStatus::Complete) std::fprintf(stderr, "%s", messages.str().c_str());
    return status;
}

long peakOfChild(const char* self, const char* mode, const std::filesystem::path& dir) {
    // The command goes through a shell, so the quotes keep a path with spaces in one piece.
    const std::string command = std::string("'") + self + "' " + mode + " '" + dir.string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    // The number counts only if the child exited with 0; -1 stands for every failure, be it the
    // start, the output or the exit status.
    return ::pclose(child) == 0 ? kilobytes : -1;
}

int run(int argc, char** argv) {
    double megabytes = 20;
    int repeat = 9;
    std::uint64_t seed = 1;
    bool smoke = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view arg = argv[index];
        // The child's modes return before any book is generated, so that work cannot raise the
        // peak they print. The baseline child ignores the directory but must still be given one.
        if (arg == "--peak-export" || arg == "--peak-baseline") {
            if (index + 1 >= argc) return 2;
            if (arg == "--peak-export" && exportOnce(argv[index + 1]) != ExportStatus::Complete) return 1;
            std::printf("%ld\n", ownPeakKilobytes());
            return 0;
        }
        if (arg == "--smoke") {
            smoke = true;
            continue;
        }
        // From here on every option takes a value, which is why --smoke is handled above.
        if (index + 1 >= argc) {
            std::fprintf(stderr, "usage: export_bench [--megabytes M] [--repeat R] [--seed S] [--smoke]\n");
            return 2;
        }
        const char* value = argv[++index];
        if (arg == "--megabytes")
            megabytes = std::atof(value);
        else if (arg == "--repeat")
            repeat = std::atoi(value);
        else if (arg == "--seed")
            seed = std::strtoull(value, nullptr, 10);
        else
            return 2;
    }
    // Applied after parsing, so --smoke wins over --megabytes and --repeat in whatever order they
    // come.
    if (smoke) {
        megabytes = 0.05;
        repeat = 1;
    }

    // The process id in the name keeps two benches running at once out of each other's books.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("invoicedesk-export-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "books");
    std::filesystem::create_directories(dir / "out");
    const std::filesystem::path previous = std::filesystem::current_path();
    // writeBook and writeProductList are given no path, so the books land in the current
    // directory.
    std::filesystem::current_path(dir / "books");
    PosixFileSystem system;
    NoPrinter printer;
    // A fixed date keeps the generated book independent of the day it is run.
    FixedClock clock{CalendarDate{1994, 3, 7}};
    DataFiles files{system, printer, clock};
    BookShape shape;
    shape.seed = seed;
    // The cast cuts fractions off, so a very small size could give 0 accounts; at least one is
    // kept.
    shape.accounts = std::max(1, static_cast<int>(megabytes * AccountsPerMegabyte));
    shape.archiveBytes = static_cast<std::size_t>(megabytes * BytesPerMegabyte);
    shape.maxItemsPerRecord = MostLinesPerInvoice;
    const BookFacts facts = writeBook(files, shape);
    const int products = std::max(1, static_cast<int>(megabytes * ProductsPerMegabyte));
    writeProductList(files, products, seed);
    // Going back matters for the child processes later: argv[0] may be a path relative to the
    // starting directory.
    std::filesystem::current_path(previous);

    const std::string archive = (dir / "books" / std::string(ArchiveFileName)).string();
    double bytesBest = 1e300, linesBest = 1e300, exportBest = 1e300, nowhereBest = 1e300;
    DiscardingFolder nowhere;
    std::size_t sink = 0;
    bool sound = true;
    // The four measurements take turns within a round, so a slow spell of the machine does not
    // fall on one of them alone, and the best of each is kept.
    for (int round = 0; round < repeat; ++round) {
        bytesBest = std::min(bytesBest, millisecondsOf([&] { sink += readBytes(system, archive); }));
        linesBest = std::min(linesBest, millisecondsOf([&] { sink += readLines(archive); }));
        // Once sound is false the && skips further exports. Their times then mean nothing, but the
        // check after the loop returns before they are printed.
        exportBest = std::min(
            exportBest, millisecondsOf([&] { sound = sound && exportOnce(dir) == ExportStatus::Complete; }));
        nowhereBest = std::min(nowhereBest, millisecondsOf([&] {
                                   sound = sound && exportOnce(dir, &nowhere) == ExportStatus::Complete;
                               }));
    }
    std::uintmax_t written = 0;
    for (std::string_view name : {InvoicesCsvName, InvoiceLinesCsvName, AccountsCsvName, ProductsCsvName})
        written += std::filesystem::file_size(dir / "out" / std::string(name));
    if (!sound || sink == 0 || written == 0) {
        std::fprintf(stderr, "export_bench: the export did not complete on the generated book\n");
        std::filesystem::remove_all(dir);
        return 1;
    }
    if (!smoke) {
        // Both children run while the directory still exists, as the export child reads its books
        // and writes to its "out".
        const long baseline = peakOfChild(argv[0], "--peak-baseline", dir);
        const long peak = peakOfChild(argv[0], "--peak-export", dir);
        std::printf(
            "book: %d accounts, %d products, %d records (%d of unlisted accounts, %d without items), "
            "%.1f MB archive; export %.1f MB of CSV; best of %d\n",
            facts.accounts, products, facts.records, facts.unlistedRecords, facts.itemlessRecords,
            static_cast<double>(facts.archiveBytes) / BytesPerMegabyte,
            static_cast<double>(written) / BytesPerMegabyte, repeat);
        std::printf("  raw read of the archive (64 KiB reads)   %7.1f ms\n", bytesBest);
        std::printf("  line read of the archive (getline)       %7.1f ms\n", linesBest);
        std::printf(
            "  export (four files written and synced)   %7.1f ms  (%.1f x raw read, %.2f x line read)\n",
            exportBest, exportBest / bytesBest, exportBest / linesBest);
        std::printf(
            "  the same, the bytes written nowhere      %7.1f ms  (%.1f x raw read, %.2f x line read)\n",
            nowhereBest, nowhereBest / bytesBest, nowhereBest / linesBest);
        // Peaks are in kilobytes and the archive in bytes, hence the 1e3. A peak of 30,000 over a
        // baseline of 10,000 with an archive of 20,000,000 bytes prints 1.00 x.
        std::printf("  peak memory: export %.1f MB, baseline %.1f MB: %.2f x archive above the baseline\n",
                    static_cast<double>(peak) / 1e3, static_cast<double>(baseline) / 1e3,
                    static_cast<double>(peak - baseline) * 1e3 / static_cast<double>(facts.archiveBytes));
    }
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace
}  // namespace invoicedesk::bench

int main(int argc, char** argv) { return invoicedesk::bench::run(argc, argv); }
