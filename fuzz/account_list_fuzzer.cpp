// The account list of "dbase.yyy": every account (the sales report) and the number lines (the delete list).
#include "data/account_file.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(AccountsFileName, data, size, [](DataFiles& files) {
        readAccounts(files);
        listAccountNumbers(files);
    });
    return 0;
}
