#pragma once

#include <string>

#include "book_generator.h"
#include "data/account_file.h"
#include "data/data_files.h"
#include "data/marks.h"
#include "support/file_bytes.h"

// Small generated books, and the pieces of archive records the damaged-archive
// cases of the report's tests are written from: an archive is "11", then
// records made of `head` and item lines, one mutation in each case.
namespace invoicedesk::testing {

struct DamagedArchiveParts {
    std::string listed;  // the first account of "dbase.yyy"
    std::string second;  // the second one
    std::string fe = std::string(1, static_cast<char>(FieldEnd));
    std::string rm = std::string(1, static_cast<char>(RecordMark));
    std::string em = std::string(1, static_cast<char>(EndMark));
    // An item line that is not the last (before RecordMark RecordMark) or,
    // with `last`, the last one of its record with the grand total.
    std::string item = " 2 ABC" + fe + "Abacus" + fe + "3.25 6.50 0.39 4.00 ";
    std::string last = item + em + "10.89";

    // Header lines 1 and 2 of a record of `account` numbered `number`,
    // after the line end that ends the record before it.
    std::string head(const std::string& account, const std::string& number) const {
        return CrLf + rm + account + fe + number + CrLf + "Acme" + fe + fe + "1 Main" + fe + "Town" + fe +
               "3/7/1994" + fe + "3/1/1994" + fe + "PO" + fe + "Net 30" + fe + "Sam" + fe + number + CrLf;
    }
};

// Writes three accounts with six records into `files`' books and gives the
// parts to damage them with.
inline DamagedArchiveParts writeSmallBooks(DataFiles& files) {
    bench::BookShape shape;
    shape.seed = 5;
    shape.accounts = 3;
    shape.records = 6;
    bench::writeBook(files, shape);
    DamagedArchiveParts parts;
    const std::vector<AccountRecord> accounts = readAccounts(files);
    parts.listed = accounts.at(0).accountNumber;
    parts.second = accounts.at(1).accountNumber;
    return parts;
}

}  // namespace invoicedesk::testing
