// The display lines of "lines.yyy".
#include "data/invoice_files.h"
#include "fuzz_harness.h"

// Reads the input as the whole file and drops the lines; a FileFailure ends the run normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(DisplayLinesFileName, data, size, [](DataFiles& files) { readDisplayLines(files); });
    return 0;
}
