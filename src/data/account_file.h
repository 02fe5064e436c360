#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"

namespace invoicedesk {

// "dbase.yyy": two lines per account,
//   accountNumber CR LF
//   accountName FE accountPoBox FE accountAddress FE accountCity FE
// the data line of the last account without a line end.
struct AccountRecord {
    std::string accountNumber;
    std::string accountName;
    std::string accountPoBox;  // "PO Box " and the number, or empty
    std::string accountAddress;
    std::string accountCity;
};

// The two lines of one account, the data line without its line end: what
// appendAccount adds after the line end it may need (for a writer that builds
// a whole file at once, accounts joined by CR LF).
std::string encodeAccountRecord(const AccountRecord& account);

// Adds the account at the end, in one atomic step. The CR LF before it is
// written only when the file is not empty and does not already end with a line
// end. Missing file: 2.
void appendAccount(DataFiles& files, const AccountRecord& account);

// The first account whose number line equals `accountNumber` exactly (whole
// line, case-sensitive); its four fields are read with copyFieldWithEnd.
// Empty number: not found, nothing read (no file opened). Missing: 2.
std::optional<AccountRecord> findAccount(DataFiles& files, std::string_view accountNumber);

// Every account in file order, as the sales report reads them: the number
// line, four fields, the rest of the line skipped, repeated until the file is
// at its end after an account, so an empty file gives one account with every
// field empty. An empty line where a number is expected and followed by
// another number line (one without FieldEnd) is passed over; an empty line
// followed by a data line is an account with an empty number. Missing: 2.
std::vector<AccountRecord> readAccounts(DataFiles& files);

// The whole account number lines (up to 255 characters), in file order, as the
// delete list keys them; stray empty lines passed over as by readAccounts. An
// empty file gives one empty entry. Missing: 2.
std::vector<std::string> listAccountNumbers(DataFiles& files);

// Rewrites the file through the staging copy, dropping each line equal to
// `key` together with the line after it (and the empty lines passed over by
// readAccounts); every kept line ends with CR LF. Missing: 2.
void deleteAccount(DataFiles& files, std::string_view key);

}  // namespace invoicedesk
