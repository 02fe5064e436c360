#include "report/sales_report.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_walk.h"
#include "data/file_system.h"
#include "data/numbers.h"
#include "data/setup_file.h"
#include "report/amount_text.h"
#include "report/held_detail_lines.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

namespace {

// Account number -> index, looked up once per archive record: open
// addressing over one array, short numbers held in the slot itself, so that
// a look-up mostly touches one slot.
class AccountIndex {
public:
    static constexpr std::size_t None = SIZE_MAX;

    explicit AccountIndex(std::size_t count) {
        std::size_t size = MinimumSlots;
        while (size < count * 2) size *= 2;
        slots_.resize(size);
    }

    // False when the number is there already.
    bool add(std::string_view number, std::size_t index) {
        if (find(number) != None) return false;
        const std::size_t hash = std::hash<std::string_view>{}(number);
        std::size_t at = hash & (slots_.size() - 1);
        while (slots_[at].index != None) at = (at + 1) & (slots_.size() - 1);
        Slot& slot = slots_[at];
        slot.hash = hash;
        slot.number = number;
        slot.index = index;
        if (number.size() <= sizeof slot.inlineNumber) {
            std::memcpy(slot.inlineNumber, number.data(), number.size());
        }
        return true;
    }

    std::size_t find(std::string_view number) const {
        const std::size_t hash = std::hash<std::string_view>{}(number);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.index == None) return None;
            if (slot.hash != hash || slot.number.size() != number.size()) continue;
            const bool held = number.size() <= sizeof slot.inlineNumber;
            const char* stored = held ? slot.inlineNumber : slot.number.data();
            if (std::memcmp(stored, number.data(), number.size()) == 0) return slot.index;
        }
    }

private:
    static constexpr std::size_t MinimumSlots = 16;
    struct Slot {
        std::size_t hash = 0;
        std::size_t index = None;
        std::string_view number;  // views an account's number
        char inlineNumber[16] = {};
    };
    std::vector<Slot> slots_;
};

// The report over an archive the walk can read. One walk checks every record
// as the scan does and, for the records of listed accounts, adds up each
// account's sums in archive order (as AccountLines adds them) and holds its
// detail lines, compactly (HeldDetailLines); each account's lines are laid
// out in full when it is printed.
class ReportWalk final : public ArchiveRecordVisitor {
public:
    // The records of one account number (an account listed twice shares them).
    struct Book {
        explicit Book(HeldLinesPool& pool) : lines(pool) {}
        HeldDetailLines lines;
        int lineCount = 0;
        AccountTotals totals;
    };

    ReportWalk(const std::vector<AccountRecord>& accounts, std::string_view walked)
        : walkedEnd_(walked.data() + walked.size()), bookOf_(accounts.size()) {
        for (const AccountRecord& account : accounts) {
            if (bookOf_.add(account.accountNumber, books_.size())) books_.emplace_back(pool_);
        }
    }

    bool wantsItems(const ArchiveRecordStart& start) override {
        const std::size_t found = bookOf_.find(start.accountNumber);
        if (found == AccountIndex::None) {
            ++unlistedRecords_;
            current_ = nullptr;
            return false;
        }
        current_ = &books_[found];
        current_->lines.startRecord(start.invoiceNumber);
        itemCount_ = 0;
        return true;
    }

    void item(const ArchiveItemText& item) override {
        Hundredths hundredths;
        if (item.commonForm && storedCommonAmountHundredths(item.lineTax, walkedEnd_, hundredths.tax) &&
            storedCommonAmountHundredths(item.lineAmount, walkedEnd_, hundredths.amount)) {
            if (pending_.size() == PendingMost) addPending();
            pending_.push_back(hundredths);
        } else {
            addPending();
            current_->totals.tax += valueOf(item.lineTax);
            current_->totals.purchased += valueOf(item.lineAmount);
        }
        ++current_->lineCount;
        lastShipping_ = item.shipping;
        ++itemCount_;
        current_->lines.addItem(item, walkedEnd_);
    }

    bool recordDone(const ArchiveRecordStart&) override {
        if (current_ != nullptr) addPending();
        // Every item carries the invoice's shipping cost; it counts once.
        if (current_ != nullptr && itemCount_ > 0) current_->totals.shipping += valueOf(lastShipping_);
        current_ = nullptr;
        return true;
    }

    const Book& bookOf(const AccountRecord& account) const { return books_[bookOf_.find(account.accountNumber)]; }
    int unlistedRecords() const { return unlistedRecords_; }

private:
    // An item's line tax and line amount as counts of hundredths, their
    // divisions left to the end of the record: one division after another
    // waits for each other's sum, a record's worth at once do not.
    struct Hundredths {
        double tax = 0;
        double amount = 0;
    };
    static constexpr std::size_t PendingMost = 64;

    // Adds the items held back to the sums, in their order.
    void addPending() {
        AccountTotals& totals = current_->totals;
        for (const Hundredths& held : pending_) {
            totals.tax += held.tax / 100.0;
            totals.purchased += held.amount / 100.0;
        }
        pending_.clear();
    }

    // A number text the walk checked, as the number reader reads it.
    double valueOf(std::string_view checkedNumber) const { return storedAmountValue(checkedNumber, walkedEnd_); }

    const char* walkedEnd_;
    HeldLinesPool pool_;
    // Views of the accounts' numbers, which outlive the walk.
    AccountIndex bookOf_;
    std::vector<Book> books_;
    int unlistedRecords_ = 0;

    Book* current_ = nullptr;
    std::vector<Hundredths> pending_;
    std::size_t itemCount_ = 0;
    std::string_view lastShipping_;
};

void printFromWalk(TextFile& printer, std::int16_t& printedLines, TextFile& archive,
                   const std::vector<AccountRecord>& accounts, SalesReportSummary& summary) {
    ReportWalk walk(accounts, archive.unread());
    walkArchiveRecords(archive, walk);
    summary.unlistedRecords = walk.unlistedRecords();
    // Every line is held apart from the archive now.
    archive.close();

    // Each account's section goes to the printer in one piece.
    DetailBuffer section;
    for (const AccountRecord& account : accounts) {
        const ReportWalk::Book& book = walk.bookOf(account);
        section.clear();
        appendSectionHead(section, printedLines, account);
        book.lines.writeTo(section);
        appendSectionEnd(section, printedLines, book.lineCount, book.totals);
        printer.writeText(section.bytes());
    }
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

    SalesReportSummary summary;
    own.archive.openRead(ArchiveFileName);
    if (isWalkableArchive(own.archive)) {
        printFromWalk(printer, files.printedLines, own.archive, accounts, summary);
        printReportEnd(printer);
        own.archive.setAttributes(attribute::Archive);
        return summary;
    }

    // An account listed twice prints the same lines twice: one entry per number.
    std::unordered_map<std::string, AccountLines> linesByAccount;
    linesByAccount.reserve(accounts.size());
    for (const AccountRecord& account : accounts) linesByAccount.try_emplace(account.accountNumber);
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
