/*
 * Words the progress message for one account's section and passes back the answer; account 3 of
 * 2000 is sent as 2 and 2000.
 */
#include "report/report_progress.h"

#include <string>

namespace invoicedesk {

bool goOnWithSection(WorkProgress* progress, std::size_t account, std::size_t accounts) {
    if (progress == nullptr) return true;
    const std::string text =
        "Printing the report: account " + std::to_string(account) + " of " + std::to_string(accounts);
    return progress->goOn({text, static_cast<int>(account - 1), static_cast<int>(accounts)});
}

}  // namespace invoicedesk
