#include "report/sales_report.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "report/report_progress.h"
#include "report/sales_report_layout.h"
#include "system/file_failure.h"

namespace invoicedesk {

namespace {

// Looks account numbers up by the views the reader gives.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// What the report prints of one account number (an account listed twice
// prints the same), gathered in one pass over the archive.
struct Section {
    DetailBuffer lines;
    int lineCount = 0;
    AccountTotals totals;
    // Where reading the account's records ends the report: the failure of
    // its first damaged item line; its lines before it are gathered.
    std::exception_ptr failure;
};

// The items of a record of a listed account, its header line 2 dropped: each
// item's detail line laid out and its sums added as soon as its numbers are
// read.
void readItems(ArchiveReader& reader, std::int32_t invoiceNumber, Section& section) {
    const std::string number = formatInteger(invoiceNumber);
    ArchiveItemText item;
    while (reader.nextItem(item)) {
        section.totals.tax += item.lineTax.value;
        section.totals.purchased += item.lineAmount.value;
        ++section.lineCount;
        appendDetailLine(section.lines, number, item);
        // Every item carries the invoice's shipping cost; it counts once,
        // after the last item. A record cut off before its EndMark adds none.
        if (item.followedByEndMark) section.totals.shipping += item.shipping.value;
    }
}

// Reads the archive once, as reading it account by account reads it for each
// account: header line 1 of every record; the items of the records of listed
// accounts; every other line passed over. Account by account, a header line 1
// that is not one fails the first account's reading already, and a damaged
// item line fails the reading of its record's account (every account before
// that one printed in full): both failures are kept, for the printing.
class ReportPass {
public:
    explicit ReportPass(const std::vector<AccountRecord>& accounts) {
        sectionOf_.reserve(accounts.size());
        for (const AccountRecord& account : accounts) {
            if (sectionOf_.try_emplace(account.accountNumber, sections_.size()).second)
                sections_.emplace_back();
        }
    }

    // False, the pass given up, where a record of a listed account holds a
    // line that passing over it line by line would have read as a header
    // line 1 (or the end of the file): the readings of the accounts then
    // differ, and the report reads them one by one.
    bool read(TextFile& archive) {
        ArchiveReader reader(archive);
        ArchiveHeaderLine line;
        for (;;) {
            try {
                if (!reader.nextRecord(line)) return true;
            } catch (const FileFailure&) {
                headerFailure_ = std::current_exception();
                return true;
            }
            const auto found = sectionOf_.find(line.accountNumber);
            if (found == sectionOf_.end()) {
                ++unlistedRecords_;
                continue;
            }
            Section& section = sections_[found->second];
            // Past its failure an account's records are never read again.
            if (section.failure) continue;
            reader.passOverHeaderLineTwo();
            const std::size_t itemsStart = reader.position();
            try {
                readItems(reader, line.invoiceNumber, section);
            } catch (const FileFailure&) {
                section.failure = std::current_exception();
            }
            if (reader.passesOverARecordStart(itemsStart, reader.position())) return false;
        }
    }

    const Section& sectionOf(const AccountRecord& account) const {
        return sections_[sectionOf_.find(account.accountNumber)->second];
    }
    std::exception_ptr headerFailure() const { return headerFailure_; }
    int unlistedRecords() const { return unlistedRecords_; }

private:
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> sectionOf_;
    std::vector<Section> sections_;
    std::exception_ptr headerFailure_;
    int unlistedRecords_ = 0;
};

// The report's reading of one account alone: the archive from its start,
// the items of the account's records.
void readRecordsOfAccount(TextFile& archive, std::string_view accountNumber, Section& section) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        if (line.accountNumber != accountNumber) continue;
        reader.passOverHeaderLineTwo();
        readItems(reader, line.invoiceNumber, section);
    }
}

// One account's section; where its reading failed, as far as the reading
// went, then the failure.
void printSection(TextFile& printer, std::int16_t& printedLines, const AccountRecord& account,
                  const Section& section, const std::exception_ptr& failure) {
    DetailBuffer head;
    appendSectionHead(head, printedLines, account);
    printer.writeText(head.bytes());
    printer.writeText(section.lines.bytes());
    if (failure) std::rethrow_exception(failure);
    DetailBuffer end;
    appendSectionEnd(end, printedLines, section.lineCount, section.totals);
    printer.writeText(end.bytes());
}

}  // namespace

SalesReportSummary printSalesReport(DataFiles& files, WorkProgress* progress) {
    DataFiles own(files.fileSystem, files.printerPort, files.clock);
    TextFile& printer = files.printer;
    files.printedLines = 0;

    const CompanyLines company = readCompanyLines(own);
    printReportTitle(printer, files.printedLines, company.name);

    std::vector<AccountRecord> accounts = readAccounts(own);
    // The body of the report runs at least once, also for an empty file.
    if (accounts.empty()) accounts.emplace_back();

    SalesReportSummary summary;
    ReportPass pass(accounts);
    if (pass.read(own.archive)) {
        own.archive.close();
        summary.unlistedRecords = pass.unlistedRecords();
        for (std::size_t index = 0; index < accounts.size(); ++index) {
            if (!goOnWithSection(progress, index + 1, accounts.size())) {
                summary.stopped = true;
                break;
            }
            const Section& section = pass.sectionOf(accounts[index]);
            std::exception_ptr failure = section.failure;
            // A header line 1 that is not one ends the first account's reading.
            if (!failure && index == 0) failure = pass.headerFailure();
            printSection(printer, files.printedLines, accounts[index], section, failure);
        }
    } else {
        for (std::size_t index = 0; index < accounts.size(); ++index) {
            if (!goOnWithSection(progress, index + 1, accounts.size())) {
                summary.stopped = true;
                break;
            }
            const AccountRecord& account = accounts[index];
            Section section;
            std::exception_ptr failure;
            try {
                readRecordsOfAccount(own.archive, account.accountNumber, section);
            } catch (const FileFailure&) {
                failure = std::current_exception();
            }
            printSection(printer, files.printedLines, account, section, failure);
        }
        own.archive.close();
    }
    printReportEnd(printer);

    own.archive.setAttributes(attribute::Archive);
    return summary;
}

}  // namespace invoicedesk
