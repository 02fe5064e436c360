// The product lookup of "aa3.yyy", for a code in the seeds and for the empty code.
#include "data/product_files.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ProductsFileName, data, size, [](DataFiles& files) {
        findProductRecord(files, "ABC");
        findProductRecord(files, "");
    });
    return 0;
}
