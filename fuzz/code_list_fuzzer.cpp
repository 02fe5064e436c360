// The code list of "aa2.yyy".
#include "data/product_files.h"
#include "fuzz_harness.h"

// Lists the codes with the input as the only file present; a FileFailure is a normal end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(CodeListFileName, data, size, [](DataFiles& files) { listProductCodes(files); });
    return 0;
}
