// The invoice counter "aa23.yyy".
#include "data/counter_file.h"
#include "fuzz_harness.h"

// The number read is dropped, so an input fails only by crashing or by an exception other than
// FileFailure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(CounterFileName, data, size, [](DataFiles& files) { readLastInvoiceNumber(files); });
    return 0;
}
