#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "support/memory_file_system.h"
#include "system/clock.h"
#include "system/file_failure.h"

namespace invoicedesk::fuzz {

namespace {

// The readers never print; a byte sent to the printer would be a finding too.
class RefusingPrinter final : public PrinterPort {
public:
    void send(std::string_view, const std::source_location&) override { finding("a reader printed"); }
    void endJob(const std::source_location&) override {}
};

}  // namespace

void finding(const char* what) {
    std::fprintf(stderr, "invoicedesk fuzz: %s\n", what);
    std::abort();
}

void runOnFiles(std::initializer_list<PlacedFile> placed, PrinterPort& printer,
                const std::function<void(DataFiles&)>& read) {
    // One per process, for speed: emptied before every input.
    static testing::MemoryFileSystem fileSystem;
    static const FixedClock clock(CalendarDate{1994, 3, 7});

    fileSystem.clear();
    for (const PlacedFile& file : placed) {
        if (!file.name.empty()) fileSystem.setFile(std::string(file.name), file.bytes);
    }
    DataFiles files(fileSystem, printer, clock);
    // Pieces of 1 to 7 bytes, so that the readers meet a piece's end at
    // every place of a field, a number and a line.
    std::size_t total = 0;
    for (const PlacedFile& file : placed) total += file.bytes.size();
    files.setPieceSize(1 + total % 7);
    try {
        read(files);
    } catch (const FileFailure&) {
        // A damaged file ends the command with its code: an allowed outcome.
    } catch (const std::exception& unexpected) {
        std::fprintf(stderr, "invoicedesk fuzz: unexpected exception: %s\n", unexpected.what());
        std::abort();
    }
}

void runReader(std::string_view fileName, const std::uint8_t* data, std::size_t size,
               const std::function<void(DataFiles&)>& read) {
    static RefusingPrinter printer;
    runOnFiles({{fileName, asText(data, size)}}, printer, read);
}

}  // namespace invoicedesk::fuzz
