/*
 * Measuring helpers for the benchmarks: figures the kernel keeps about this process, a raw
 * sequential read, a stopwatch and small list arithmetic. The functions share no state and can be
 * called in any order. A figure that cannot be read comes back as -1, while a failed raw read ends
 * the process.
 */
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace invoicedesk::bench {

namespace {

// The number after `key` in a "key: value" file of /proc/self, or -1.
long long procValue(const char* file, std::string_view key) {
    std::ifstream status(file);
    std::string line;
    while (std::getline(status, line)) {
        // The colon right after the key keeps a longer key with the same beginning from matching.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':') {
            // atoll skips the blanks after the colon and stops at the unit: "VmHWM:   5120 kB"
            // gives 5120.
            return std::atoll(line.c_str() + key.size() + 1);
        }
    }
    return -1;
}

}  // namespace

long ownPeakKilobytes() { return static_cast<long>(procValue("/proc/self/status", "VmHWM")); }

WrittenBytes ownWrittenBytes() {
    // The file is opened and searched once for each figure, so the two are not one snapshot.
    return WrittenBytes{procValue("/proc/self/io", "write_bytes"), procValue("/proc/self/io", "wchar")};
}

std::size_t readRawBytes(FileSystem& fileSystem, const std::vector<std::string_view>& names) {
    constexpr std::size_t Chunk = 64 * 1024;
    std::string buffer(Chunk, '\0');
    std::size_t total = 0;
    for (const std::string_view name : names) {
        FileHandle handle;
        if (fileSystem.openRead(std::string(name), handle) != 0) std::abort();
        // Starts at 1 only to enter the loop; a read of 0 bytes is the end of the file.
        for (std::size_t got = 1; got > 0;) {
            if (fileSystem.read(handle.id(), buffer.data(), buffer.size(), got) != 0) std::abort();
            total += got;
        }
    }
    return total;
}

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    // An even count gives the upper of the two middle values: {1, 2, 3, 4} gives 3.
    return times[times.size() / 2];
}

std::vector<double> sizesFrom(std::string_view list) {
    std::vector<double> sizes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Without a comma substr takes the rest of the list. An empty or unreadable entry counts
        // as 0, so "1,,5" gives 1, 0, 5.
        sizes.push_back(std::strtod(std::string(list.substr(0, comma)).c_str(), nullptr));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return sizes;
}

std::string temporaryDirectory(std::string_view stem) {
    // The process id keeps runs at the same time apart; only the path is built here, nothing is
    // created.
    return (std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid())))
        .string();
}

}  // namespace invoicedesk::bench
