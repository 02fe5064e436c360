#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_files.h"

namespace invoicedesk::bench {

// The shape of a generated set of books: a company setup, the accounts and an
// archive of printed invoices, the same bytes for the same shape and seed.
struct BookShape {
    std::uint64_t seed = 1;
    int accounts = 20;
    // Records are added until the archive holds at least this many bytes...
    std::size_t archiveBytes = 0;
    // ...or, when archiveBytes is 0, exactly this many records.
    int records = 200;
    int maxItemsPerRecord = 6;
    // Every oddity a real archive can hold: accounts listed twice, accounts
    // without invoices, records of deleted accounts, records without items,
    // invoices printed in two copies.
    bool oddities = true;
};

struct BookFacts {
    int accounts = 0;
    int records = 0;
    int unlistedRecords = 0;  // records of accounts not in "dbase.yyy"
    int itemlessRecords = 0;
    // The detail lines the sales report prints: each item of a record once
    // for every time its account is listed in "dbase.yyy".
    long long reportItemLines = 0;
    long long itemLines = 0;  // of every record in the archive
    std::size_t archiveBytes = 0;
};

// Writes "aa1.yyy", "dbase.yyy", "aa22.yyy" (read-only and hidden, as the
// program keeps it) and "aa23.yyy" into the current directory through the
// program's own record modules.
BookFacts writeBook(DataFiles& files, const BookShape& shape);

}  // namespace invoicedesk::bench
