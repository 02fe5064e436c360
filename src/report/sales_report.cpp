#include "report/sales_report.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_walk.h"
#include "data/file_system.h"
#include "data/setup_file.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

namespace {

// The report over an archive the walk can read: one walk checks every record
// as the scan does and keeps, per listed account, where its records start;
// each account's lines are then read and laid out when it is printed, so
// that only the loaded archive and one account's lines are held at a time.
// The same records in the same order make the same bytes and sums.
void printFromWalk(TextFile& printer, std::int16_t& printedLines, TextFile& archive,
                   const std::vector<AccountRecord>& accounts, SalesReportSummary& summary) {
    const std::string_view walked = archive.unread();
    std::unordered_map<std::string_view, std::vector<std::size_t>> startsByAccount;
    startsByAccount.reserve(accounts.size());
    for (const AccountRecord& account : accounts) startsByAccount.try_emplace(account.accountNumber);
    walkArchiveRecords(archive, [&](const ArchiveRecordStart& start) {
        const auto found = startsByAccount.find(start.accountNumber);
        if (found == startsByAccount.end()) {
            ++summary.unlistedRecords;
        } else {
            found->second.push_back(start.offset);
        }
        return true;
    });

    ArchiveRecord record;
    for (const AccountRecord& account : accounts) {
        AccountLines lines;
        for (const std::size_t offset : startsByAccount.at(account.accountNumber)) {
            readArchiveRecordAt(archive, walked, offset, record);
            lines.add(record);
        }
        printAccountSection(printer, printedLines, account, lines);
    }
    archive.close();
}

}  // namespace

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
    own.archive.openRead(ArchiveFileName);
    if (isWalkableArchive(own.archive)) {
        printFromWalk(printer, files.printedLines, own.archive, accounts, summary);
        printReportEnd(printer);
        own.archive.setAttributes(attribute::Archive);
        return summary;
    }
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
