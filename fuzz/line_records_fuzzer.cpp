// The line records of "aa21.yyy".
#include "data/invoice_files.h"
#include "fuzz_harness.h"

// Reads the input as the whole file and drops the records; only a FileFailure may escape the
// reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(InvoiceLinesFileName, data, size, [](DataFiles& files) { readInvoiceLines(files); });
    return 0;
}
