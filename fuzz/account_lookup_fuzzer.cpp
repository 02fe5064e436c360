// The account lookup of "dbase.yyy", for a number in the seeds and for the empty number.
#include "data/account_file.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(AccountsFileName, data, size, [](DataFiles& files) {
        findAccount(files, "A1");
        findAccount(files, "");
    });
    return 0;
}
