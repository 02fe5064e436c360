// The sales report over fuzzed books: the company setup "aa1.yyy", the
// accounts "dbase.yyy" and the archive "aa22.yyy", in that order in the input
// and parted by BookSeparator (a part left out is a missing file). The report
// must end, whole (its last byte DC2, the archive's attributes back at 32) or
// with a FileFailure, never otherwise.
#include <string_view>

#include "data/data_files.h"
#include "data/escp_codes.h"
#include "fuzz_harness.h"
#include "report/sales_report.h"

namespace {

constexpr std::string_view BookSeparator{"\0|\0", 3};

// Counts the bytes the report sends and keeps the last one; stores nothing.
class CountingPrinter final : public invoicedesk::PrinterPort {
public:
    void send(std::string_view bytes, const std::source_location&) override {
        if (bytes.empty()) return;
        count_ += bytes.size();
        last_ = bytes.back();
    }
    void endJob(const std::source_location&) override {}
    void clear() {
        count_ = 0;
        last_ = 0;
    }
    std::size_t count() const { return count_; }
    char last() const { return last_; }

private:
    std::size_t count_ = 0;
    char last_ = 0;
};

// The next part of `rest`, taken off it; nothing when no separator is left.
bool takePart(std::string_view& rest, std::string_view& part, bool& more) {
    if (!more) return false;
    const std::size_t end = rest.find(BookSeparator);
    if (end == std::string_view::npos) {
        part = rest;
        more = false;
    } else {
        part = rest.substr(0, end);
        rest.remove_prefix(end + BookSeparator.size());
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    static CountingPrinter printer;
    printer.clear();

    std::string_view rest = fuzz::asText(data, size), setup, accounts, archive;
    bool more = true;
    const bool hasSetup = takePart(rest, setup, more);
    const bool hasAccounts = takePart(rest, accounts, more);
    const bool hasArchive = takePart(rest, archive, more);
    // Each leaves the files after it missing: placed as empty names are skipped below.
    const std::string_view none;
    fuzz::runOnFiles({{hasSetup ? SetupFileName : none, setup},
                      {hasAccounts ? AccountsFileName : none, accounts},
                      {hasArchive ? ArchiveFileName : none, archive}},
                     printer, [&](DataFiles& files) {
                         files.printer.create("lpt1");
                         printSalesReport(files);
                         if (printer.last() != escp::EndOfCondensed)
                             fuzz::finding("a whole report not ending in DC2");
                         int attributes = 0;
                         if (files.fileSystem.getAttributes(std::string(ArchiveFileName), attributes) != 0 ||
                             attributes != attribute::Archive) {
                             fuzz::finding("the archive's attributes not left at 32");
                         }
                     });
    return 0;
}
