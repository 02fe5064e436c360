#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "ui/ui.h"

namespace invoicedesk {

// Slots of the New Account dialog's field buffer.
namespace new_account_slot {
inline constexpr std::size_t Name = 0;
inline constexpr std::size_t PoBox = 1;
inline constexpr std::size_t Address = 2;
inline constexpr std::size_t City = 3;
inline constexpr std::size_t AccountNumber = 4;
inline constexpr std::size_t Count = 5;
}  // namespace new_account_slot

// The fields of "NEWACCOUNT" in creation order; the account number field also
// refuses more than 10 characters.
std::vector<DialogField> newAccountFieldsOf();

// The text of the "New Account Data Entered" box for the buffer's values.
std::string newAccountConfirmation(const FieldBuffer& fields);

// The Accounts command: runs "NEWACCOUNT" on `newAccountFields` (which keeps
// what OK stored, for the next opening), asks for confirmation and, on Yes
// only, appends the account to "dbase.yyy".
void runNewAccount(Ui& ui, DataFiles& files, FieldBuffer& newAccountFields);

}  // namespace invoicedesk
