/*
 * Turns a report section's place into a progress step whose answer can stop printing.
 */
#include "report/report_progress.h"

#include <string>

namespace invoicedesk {

bool goOnWithSection(WorkProgress* progress, std::size_t account, std::size_t accounts) {
    if (progress == nullptr) return true;
    // Accounts count from 1: account 3 of 2000 passes 2, the sections before it.
    return progress->goOn(
        {printingReportText(account, accounts), static_cast<int>(account - 1), static_cast<int>(accounts)});
}

}  // namespace invoicedesk
