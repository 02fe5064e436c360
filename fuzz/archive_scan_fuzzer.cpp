// The per-account scan of "aa22.yyy".
#include "data/archive_file.h"
#include "fuzz_harness.h"

// Runs the scan for account "A1" and drops its result: a crash or an exception other than
// FileFailure is the finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size,
                    [](DataFiles& files) { recordsOfAccount(files.archive, "A1"); });
    return 0;
}
