#include "fuzz_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "system/clock.h"
#include "system/file_failure.h"
#include "system/file_system.h"
#include "system/printer_port.h"

namespace invoicedesk::fuzz {

namespace {

// The readers never print; a byte sent to the printer would be a finding too.
class RefusingPrinter final : public PrinterPort {
public:
    void send(std::string_view, const std::source_location&) override { std::abort(); }
    void endJob(const std::source_location&) override {}
};

// The private directory, made and entered at the first input, removed at exit.
class PrivateDirectory {
public:
    PrivateDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "invoicedesk-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
            std::perror("invoicedesk fuzz: private directory");
            std::abort();
        }
        path_ = pattern;
    }
    ~PrivateDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;

private:
    std::filesystem::path path_;
};

void placeFile(FileSystem& fileSystem, std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    const std::string name(fileName);
    int handle = 0;
    if (fileSystem.openWrite(name, WriteMode::Truncate, handle) != 0 ||
        fileSystem.write(handle, reinterpret_cast<const char*>(data), size) != 0 ||
        fileSystem.close(handle) != 0) {
        std::perror("invoicedesk fuzz: writing the input file");
        std::abort();
    }
}

}  // namespace

void runReader(std::string_view fileName, const std::uint8_t* data, std::size_t size,
               const std::function<void(DataFiles&)>& read) {
    static PrivateDirectory directory;
    static PosixFileSystem fileSystem;
    static RefusingPrinter printer;
    static const FixedClock clock(CalendarDate{1994, 3, 7});

    placeFile(fileSystem, fileName, data, size);
    DataFiles files(fileSystem, printer, clock);
    try {
        read(files);
    } catch (const FileFailure&) {
        // A damaged file ends the command with its code: an allowed outcome.
    } catch (const std::exception& unexpected) {
        std::fprintf(stderr, "invoicedesk fuzz: unexpected exception: %s\n", unexpected.what());
        std::abort();
    }
}

}  // namespace invoicedesk::fuzz
