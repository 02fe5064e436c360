// The invoice lookup of "aa22.yyy": one number in the seeds and one no record has, which scans it all.
#include "data/archive_file.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        findArchivedInvoice(files.archive, 1001);
        findArchivedInvoice(files.archive, -1);
    });
    return 0;
}
