#include "report/sales_report.h"

#include <string>
#include <unordered_map>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/file_system.h"
#include "data/setup_file.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

SalesReportSummary printSalesReport(DataFiles& files) {
    DataFiles own(files.fileSystem, files.printerPort, files.clock);
    TextFile& printer = files.printer;
    files.printedLines = 0;

    const CompanyLines company = readCompanyLines(own);
    printReportTitle(printer, files.printedLines, company.name);

    std::vector<AccountRecord> accounts = readAccounts(own);
    // The body of the report runs at least once, also for an empty file.
    if (accounts.empty()) accounts.emplace_back();

    // An account listed twice prints the same lines twice: one entry per number.
    std::unordered_map<std::string, AccountLines> linesByAccount;
    linesByAccount.reserve(accounts.size());
    for (const AccountRecord& account : accounts) linesByAccount.try_emplace(account.accountNumber);

    SalesReportSummary summary;
    scanArchive(own.archive, [&](ArchiveRecord&& record) {
        const auto found = linesByAccount.find(record.header.accountNumber);
        if (found == linesByAccount.end()) {
            ++summary.unlistedRecords;
        } else {
            found->second.add(record);
        }
        return true;
    });
    own.archive.close();

    for (const AccountRecord& account : accounts) {
        printAccountSection(printer, files.printedLines, account, linesByAccount.at(account.accountNumber));
    }
    printReportEnd(printer);

    own.archive.setAttributes(attribute::Archive);
    return summary;
}

}  // namespace invoicedesk
