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

// Adds the account at the end, in one atomic step. The CR LF before it is
// written only when the file is not empty and does not already end with a line
// end. Missing file: 2.
void appendAccount(DataFiles& files, const AccountRecord& account);

// The first account whose number line equals `accountNumber` exactly (whole
// line, case-sensitive). Empty number: not found, nothing read.
std::optional<AccountRecord> findAccount(DataFiles& files, std::string_view accountNumber);

// Every account in file order. An empty line where a number is expected and
// followed by another number line (one without FieldEnd) is passed over; an
// empty line followed by a data line is an account with an empty number.
std::vector<AccountRecord> readAccounts(DataFiles& files);

// The whole account number lines, in file order, as the delete list keys them.
std::vector<std::string> listAccountNumbers(DataFiles& files);

// Rewrites the file through the staging copy, dropping each line equal to
// `key` together with the line after it (and the empty lines passed over by
// readAccounts).
void deleteAccount(DataFiles& files, std::string_view key);

}  // namespace invoicedesk
