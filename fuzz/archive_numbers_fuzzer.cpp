// The numbering pass over "aa22.yyy": it never fails on what the archive
// holds, and where the strict reading of the header lines 1 (Find Invoice's)
// gets through, it finds the same highest number, or, in an archive holding
// a byte 26 or an LF without a CR before it (whose records past them the
// strict reading never reaches), one at least as high.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "fuzz_harness.h"
#include "system/file_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [data, size](DataFiles& files) {
        std::optional<std::int32_t> highest;
        try {
            highest = highestArchivedInvoiceNumber(files.archive);
        } catch (const FileFailure&) {
            std::abort();  // a damaged number is passed over, never a failure
        }
        std::optional<std::int32_t> strictHighest;
        ArchiveReader reader(files.archive);
        ArchiveHeaderLine line;
        while (reader.nextRecord(line)) {  // 106 at a damaged number ends the check
            if (!strictHighest || line.invoiceNumber > *strictHighest) strictHighest = line.invoiceNumber;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        bool linesOnlyTheNumberingSees = bytes.find('\x1A') != std::string_view::npos;
        for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1))
            if (at == 0 || bytes[at - 1] != '\r') linesOnlyTheNumberingSees = true;
        if (linesOnlyTheNumberingSees) {
            if (strictHighest && (!highest || *highest < *strictHighest)) std::abort();
        } else if (highest != strictHighest) {
            std::abort();
        }
    });
    return 0;
}
