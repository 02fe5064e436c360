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
#include "report/sales_report_layout.h"

namespace invoicedesk {

namespace {

// A number text the walk checked, as the number reader reads it.
double valueOf(std::string_view checkedNumber) { return storedAmountValue(checkedNumber); }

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
// account's sums in archive order (as AccountLines adds them) and keeps where
// the texts of each item line lie: a few bytes per item, not the lines. Each
// account's lines are then laid out from those texts when it is printed, so
// that only the loaded archive, the places and one account's lines are held.
class ReportWalk final : public ArchiveRecordVisitor {
public:
    // Where the printed texts of one item line lie: the quantity's offset in
    // the walked bytes, the others from there. An item whose texts lie
    // farther apart is kept whole in `longItems_`, `at` its index.
    struct ItemPlace {
        std::uint32_t at = 0;
        std::uint8_t quantityLength = 0;
        std::uint8_t codeFrom = 0;
        std::uint8_t codeLength = 0;
        std::uint8_t descriptionFrom = 0;
        std::uint8_t descriptionLength = 0;
        std::uint8_t unitPriceFrom = 0;
        std::uint8_t unitPriceLength = 0;
        std::uint8_t lineAmountFrom = 0;
        std::uint8_t lineAmountLength = 0;
        bool isLong = false;
    };
    struct RecordPlace {
        std::int32_t invoiceNumber = 0;
        std::size_t firstItem = 0;
        std::size_t itemCount = 0;
    };
    // The records of one account number (an account listed twice shares them).
    struct Book {
        std::vector<RecordPlace> records;
        int lineCount = 0;
        AccountTotals totals;
    };

    ReportWalk(const std::vector<AccountRecord>& accounts, std::string_view walked)
        : walked_(walked), bookOf_(accounts.size()) {
        for (const AccountRecord& account : accounts) {
            if (bookOf_.add(account.accountNumber, books_.size())) books_.emplace_back();
        }
        // Room the places hardly ever outgrow (an item line takes more bytes
        // than its place); pages never written cost nothing.
        items_.reserve(walked.size() / sizeof(ItemPlace));
    }

    bool wantsItems(const ArchiveRecordStart& start) override {
        const std::size_t found = bookOf_.find(start.accountNumber);
        if (found == AccountIndex::None) {
            ++unlistedRecords_;
            current_ = nullptr;
            return false;
        }
        current_ = &books_[found];
        record_ = {start.invoiceNumber, items_.size(), 0};
        return true;
    }

    void item(const ArchiveItemText& item) override {
        current_->totals.tax += valueOf(item.lineTax);
        current_->totals.purchased += valueOf(item.lineAmount);
        ++current_->lineCount;
        lastShipping_ = item.shipping;
        ++record_.itemCount;
        items_.push_back(placeOf(item));
    }

    bool recordDone(const ArchiveRecordStart&) override {
        // Every item carries the invoice's shipping cost; it counts once.
        if (current_ != nullptr && record_.itemCount > 0) {
            current_->totals.shipping += valueOf(lastShipping_);
            current_->records.push_back(record_);
        }
        current_ = nullptr;
        return true;
    }

    const Book& bookOf(const AccountRecord& account) const { return books_[bookOf_.find(account.accountNumber)]; }
    int unlistedRecords() const { return unlistedRecords_; }

    // Asks for the memory of a record's places, and of its item lines, ahead
    // of their use.
    void prefetchPlaces(const RecordPlace& record) const {
        const char* from = reinterpret_cast<const char*>(items_.data() + record.firstItem);
        const char* to = reinterpret_cast<const char*>(items_.data() + record.firstItem + record.itemCount);
        for (; from < to; from += CacheLine) __builtin_prefetch(from);
    }
    void prefetchBytes(const RecordPlace& record) const {
        const ItemPlace& first = items_[record.firstItem];
        const ItemPlace& last = items_[record.firstItem + record.itemCount - 1];
        if (first.isLong || last.isLong || last.at < first.at) return;
        const char* from = walked_.data() + first.at;
        const char* to = walked_.data() + last.at;
        for (; from <= to; from += CacheLine) __builtin_prefetch(from);
    }

    // The printed texts of the item at `index` (the sums' texts left alone).
    void itemAt(std::size_t index, ArchiveItemText& item) const {
        const ItemPlace& place = items_[index];
        if (place.isLong) {
            item = longItems_[place.at];
            return;
        }
        const char* from = walked_.data() + place.at;
        item.quantity = std::string_view(from, place.quantityLength);
        item.productCode = std::string_view(from + place.codeFrom, place.codeLength);
        item.description = std::string_view(from + place.descriptionFrom, place.descriptionLength);
        item.unitPrice = std::string_view(from + place.unitPriceFrom, place.unitPriceLength);
        item.lineAmount = std::string_view(from + place.lineAmountFrom, place.lineAmountLength);
    }

private:
    ItemPlace placeOf(const ArchiveItemText& item) {
        constexpr std::size_t Most = 255;
        const std::size_t at = static_cast<std::size_t>(item.quantity.data() - walked_.data());
        const auto from = [&](std::string_view text) {
            return static_cast<std::size_t>(text.data() - item.quantity.data());
        };
        const bool fits = at <= UINT32_MAX && item.quantity.size() <= Most && from(item.productCode) <= Most &&
                          item.productCode.size() <= Most && from(item.description) <= Most &&
                          item.description.size() <= Most && from(item.unitPrice) <= Most &&
                          item.unitPrice.size() <= Most && from(item.lineAmount) <= Most &&
                          item.lineAmount.size() <= Most && item.quantity.data() >= walked_.data();
        ItemPlace place;
        if (!fits) {
            place.isLong = true;
            place.at = static_cast<std::uint32_t>(longItems_.size());
            longItems_.push_back(item);
            return place;
        }
        const auto byte = [](std::size_t value) { return static_cast<std::uint8_t>(value); };
        place.at = static_cast<std::uint32_t>(at);
        place.quantityLength = byte(item.quantity.size());
        place.codeFrom = byte(from(item.productCode));
        place.codeLength = byte(item.productCode.size());
        place.descriptionFrom = byte(from(item.description));
        place.descriptionLength = byte(item.description.size());
        place.unitPriceFrom = byte(from(item.unitPrice));
        place.unitPriceLength = byte(item.unitPrice.size());
        place.lineAmountFrom = byte(from(item.lineAmount));
        place.lineAmountLength = byte(item.lineAmount.size());
        return place;
    }

    static constexpr std::size_t CacheLine = 64;

    std::string_view walked_;
    // Views of the accounts' numbers, which outlive the walk.
    AccountIndex bookOf_;
    std::vector<Book> books_;
    std::vector<ItemPlace> items_;
    std::vector<ArchiveItemText> longItems_;
    int unlistedRecords_ = 0;

    Book* current_ = nullptr;
    RecordPlace record_;
    std::string_view lastShipping_;
};

void printFromWalk(TextFile& printer, std::int16_t& printedLines, TextFile& archive,
                   const std::vector<AccountRecord>& accounts, SalesReportSummary& summary) {
    ReportWalk walk(accounts, archive.unread());
    walkArchiveRecords(archive, walk);
    summary.unlistedRecords = walk.unlistedRecords();

    // The records in the order they are printed. They lie anywhere in the
    // archive: their places and bytes are fetched a few records ahead, not
    // waited for.
    std::vector<const ReportWalk::RecordPlace*> printOrder;
    for (const AccountRecord& account : accounts) {
        for (const ReportWalk::RecordPlace& record : walk.bookOf(account).records) printOrder.push_back(&record);
    }
    constexpr std::size_t PlacesAhead = 4;
    constexpr std::size_t BytesAhead = 2;
    std::size_t next = 0;

    DetailBuffer details;
    ArchiveItemText item;
    char invoiceNumber[16];
    for (const AccountRecord& account : accounts) {
        const ReportWalk::Book& book = walk.bookOf(account);
        details.clear();
        for (const ReportWalk::RecordPlace& record : book.records) {
            if (next + PlacesAhead < printOrder.size()) walk.prefetchPlaces(*printOrder[next + PlacesAhead]);
            if (next + BytesAhead < printOrder.size()) walk.prefetchBytes(*printOrder[next + BytesAhead]);
            ++next;
            const auto written = std::to_chars(invoiceNumber, invoiceNumber + sizeof invoiceNumber, record.invoiceNumber);
            const std::string_view number(invoiceNumber, static_cast<std::size_t>(written.ptr - invoiceNumber));
            for (std::size_t index = 0; index < record.itemCount; ++index) {
                walk.itemAt(record.firstItem + index, item);
                appendDetailLine(details, number, item);
            }
        }
        printAccountSection(printer, printedLines, account, details.bytes(), book.lineCount, book.totals);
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
