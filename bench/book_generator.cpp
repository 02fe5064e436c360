/*
 * Generates a set of books for the benchmarks from one seeded random sequence, so adding, dropping
 * or moving a draw changes what is generated after it. The accounts come first, because the
 * invoices copy their buyers' details from them. The account list and the archive are each built
 * in memory and written in one go. The facts are counted while the records are added, so they
 * describe the archive without reading it back.
 */
#include "book_generator.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/marks.h"
#include "data/setup_file.h"

namespace invoicedesk::bench {

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state only moves on by an odd constant, so it passes through all 2^64 values before
        // it repeats, and a seed of 0 works like another. The mixing below is done on a copy and
        // does not feed back.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. bound-1
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    // The draw is 0 to 99, so 0 percent is never true and 100 percent always is; either way one
    // number is used up.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

constexpr double TaxRate = 0.0825;
constexpr int CentsPerUnit = 100;

constexpr std::array<const char*, 12> Words = {"Widget", "Bolt",  "Hinge", "Bracket", "Gasket", "Valve",
                                               "Spring", "Clamp", "Panel", "Cable",   "Washer", "Sprocket"};

// Words are drawn independently, so the same one can come twice in a row.
std::string words(Random& random, int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        if (index > 0) text += ' ';
        text += Words[static_cast<std::size_t>(random.below(static_cast<int>(Words.size())))];
    }
    return text;
}

// A letter and a number ("A1000"); built by append, which GCC 12 at -O3
// does not mistake for an overlapping copy as it does "A" + to_string(n).
std::string prefixed(char letter, int number) {
    std::string text(1, letter);
    text += std::to_string(number);
    return text;
}

double cents(int value) { return static_cast<double>(value) / CentsPerUnit; }
// Adds half a cent and cuts off the rest, which rounds correctly for amounts from zero up: tax of
// 1.2375 on 15.00 becomes 123.75 + 0.5, cut to 124, so 1.24.
double roundedToCents(double value) {
    return static_cast<double>(static_cast<long long>(value * CentsPerUnit + 0.5)) / CentsPerUnit;
}

AccountRecord makeAccount(Random& random, const std::string& number) {
    AccountRecord account;
    account.accountNumber = number;
    account.accountName = words(random, 2) + " Co";
    // The box number, 100 to 9099, is drawn only for an account that has a box.
    account.accountPoBox = random.chance(50) ? "PO Box " + std::to_string(random.below(9000) + 100) : "";
    account.accountAddress = std::to_string(random.below(999) + 1) + " " + words(random, 1) + " Street";
    account.accountCity = "Springfield, IL 6270" + std::to_string(random.below(10));
    return account;
}

ArchiveRecord makeRecord(Random& random, const AccountRecord& buyer, std::int32_t invoiceNumber, int items) {
    ArchiveRecord record;
    ArchiveHeader& header = record.header;
    header.accountNumber = buyer.accountNumber;
    header.invoiceNumber = invoiceNumber;
    header.buyerName = buyer.accountName;
    header.buyerPoBox = buyer.accountPoBox;
    header.buyerAddress = buyer.accountAddress;
    header.buyerCity = buyer.accountCity;
    // Days stop at 28, so the date exists in whichever month is drawn.
    header.invoiceDate =
        std::to_string(random.below(12) + 1) + "/" + std::to_string(random.below(28) + 1) + "/1994";
    header.dateOrdered = header.invoiceDate;
    header.poNumber = "PO" + std::to_string(random.below(100000));
    header.terms = "Net 30";
    header.salesman = words(random, 1);

    // One charge for the whole invoice: each item carries it, but the total adds it once. Items of
    // 10.00 and 20.00 without tax and 5.00 shipping make 35.00, not 40.00.
    const double shipping = random.chance(30) ? 0 : cents(random.below(5000));
    double goods = 0;
    double taxes = 0;
    for (int index = 0; index < items; ++index) {
        ArchiveItem item;
        item.quantity = random.below(20) + 1;
        item.productCode = " P" + std::to_string(random.below(500));
        item.description = words(random, random.below(3) + 1);
        item.unitPrice = cents(random.below(99900) + 100);
        item.lineAmount = roundedToCents(item.unitPrice * item.quantity);
        // Tax is rounded line by line before it is summed, so the total is built from the same
        // amounts the items hold.
        item.lineTax = random.chance(70) ? roundedToCents(item.lineAmount * TaxRate) : 0;
        item.shipping = shipping;
        goods += item.lineAmount;
        taxes += item.lineTax;
        record.items.push_back(std::move(item));
    }
    // An invoice without items comes to its shipping alone.
    record.grandTotal = goods + taxes + shipping;
    return record;
}

}  // namespace

// The shape must ask for at least one account and at least one item per record: a buyer has to be
// picked, and below() divides by its bound.
BookFacts writeBook(DataFiles& files, const BookShape& shape) {
    Random random(shape.seed);
    BookFacts facts;

    // to_string writes the rate with six decimals, "0.082500"; it is the rate the item lines are
    // taxed at.
    writeSetup(files, SetupLines{"Generated Supply Co", "PO Box 42", "1 Mill Road", "Springfield, IL 62701",
                                 std::to_string(TaxRate), "Thank you for your business"});

    // The accounts: now and then a number listed a second time. The file is
    // written in one go, each account as appendAccount adds it (CR LF before
    // every account but the first): adding them one by one rewrites the
    // whole file each time.
    std::vector<AccountRecord> accounts;
    std::string accountBytes;
    for (int index = 0; index < shape.accounts; ++index) {
        std::string number = prefixed('A', 1000 + index);
        // Only the number is repeated; name and address are drawn afresh. The entry copied may
        // itself be a copy, so a number can be listed more than twice.
        if (shape.oddities && index > 0 && random.chance(3)) {
            number = accounts[static_cast<std::size_t>(random.below(index))].accountNumber;
        }
        accounts.push_back(makeAccount(random, number));
        if (index > 0) {
            accountBytes += static_cast<char>(CarriageReturn);
            accountBytes += static_cast<char>(LineFeed);
        }
        accountBytes += encodeAccountRecord(accounts.back());
    }
    files.master.create(AccountsFileName);
    files.master.writeText(accountBytes);
    files.master.close();
    facts.accounts = shape.accounts;

    // Only some accounts buy; the others keep their empty sections.
    std::vector<const AccountRecord*> buyers;
    // The buyers point into accounts, which must not grow from here on.
    for (const AccountRecord& account : accounts) {
        // Decided entry by entry, so a number listed twice can still buy through its other entry.
        if (!shape.oddities || !random.chance(15)) buyers.push_back(&account);
    }
    // With few accounts chance can leave all of them out; the draw of a buyer needs at least one.
    if (buyers.empty()) buyers.push_back(&accounts.front());
    std::map<std::string, int> listings;
    for (const AccountRecord& account : accounts) ++listings[account.accountNumber];
    // Supplies the name and address shared by the unlisted buyers; its number is replaced before
    // use.
    const AccountRecord deleted = makeAccount(random, "GONE");

    // The placeholder opens the archive and counts towards its size.
    std::string archive(ArchivePlaceholder);
    std::int32_t invoiceNumber = 0;
    // Tested only between invoices, so an archive sized in bytes runs past its target by the rest
    // of the last invoice.
    const auto enough = [&] {
        return shape.archiveBytes > 0 ? archive.size() >= shape.archiveBytes : facts.records >= shape.records;
    };
    while (!enough()) {
        const bool unlisted = shape.oddities && random.chance(2);
        // A copy, since an unlisted buyer overwrites it and the accounts must stay as they were
        // written.
        AccountRecord buyer =
            *buyers[static_cast<std::size_t>(random.below(static_cast<int>(buyers.size())))];
        if (unlisted) {
            buyer = deleted;
            // Listed numbers begin with A, so one beginning with X is never in the account file.
            buyer.accountNumber = prefixed('X', random.below(50));
        }
        const bool itemless = shape.oddities && random.chance(2);
        const int items = itemless ? 0 : random.below(shape.maxItemsPerRecord) + 1;
        const ArchiveRecord record = makeRecord(random, buyer, ++invoiceNumber, items);
        // Both copies carry the same invoice number but count as two records, so the last number
        // can be lower than the record count.
        const int copies = shape.oddities && random.chance(5) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            archive += encodeArchiveRecord(record);
            ++facts.records;
            if (unlisted) ++facts.unlistedRecords;
            if (itemless) ++facts.itemlessRecords;
            facts.itemLines += items;
            // The report repeats an item for each listing of its account: 3 items for a number
            // listed twice add 6 lines.
            if (!unlisted)
                facts.reportItemLines += static_cast<long long>(items) * listings[buyer.accountNumber];
        }
    }
    // One write for the whole archive: appending record by record rewrites
    // the whole file each time.
    files.archive.setAttributes(ArchiveFileName, attribute::Archive);
    files.archive.create(ArchiveFileName);
    files.archive.writeText(archive);
    files.archive.close();
    // Set last, after the contents are written and the file is closed; the attributes set before
    // create are there for a book written over an earlier one.
    files.archive.setAttributes(attribute::ReadOnly + attribute::Hidden);
    facts.archiveBytes = archive.size();

    // Numbers rise by one per invoice from 1, so this is also the highest in the archive.
    writeLastInvoiceNumber(files, invoiceNumber);
    return facts;
}

}  // namespace invoicedesk::bench
