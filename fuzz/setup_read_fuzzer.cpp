// Every reader of "aa1.yyy".
#include "data/setup_file.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(SetupFileName, data, size, [](DataFiles& files) {
        // The three readers share one set of file objects, and a FileFailure in one skips those
        // after it.
        readSetupLines(files);
        readCompanyLines(files);
        readTaxAndComment(files);
    });
    return 0;
}
