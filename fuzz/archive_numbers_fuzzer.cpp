// The numbering pass over "aa22.yyy": it never fails on what the archive
// holds, and where the strict reading of the header lines 1 (Find Invoice's)
// gets through, it finds the same highest number.
#include <cstdlib>
#include <optional>

#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "fuzz_harness.h"
#include "system/file_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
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
        if (highest != strictHighest) std::abort();
    });
    return 0;
}
