/*
 * Takes a new account from dialog to file: the field buffer is filled by the dialog, read back for
 * confirmation, then copied into a record that is appended. Nothing is written unless the
 * confirmation is answered Yes.
 */
#include "master/new_account.h"

#include "data/account_file.h"
#include "master/filtered_field.h"
#include "master/master_dialog_fields.h"
#include "master/po_box.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"
#include "ui/message_texts.h"

namespace invoicedesk {

namespace {}

std::vector<DialogField> newAccountFieldsOf() {
    namespace ids = new_account_ids;
    // The order must match new_account_slot, because fields and buffer are paired by position: the
    // account number, pushed last, lands in slot 4.
    std::vector<DialogField> fields = nameAndAddressFields(ids::Name, ids::PoBox, ids::Address, ids::City);
    fields.push_back(filteredField(ids::AccountNumber, AllowedSet::AccountNumberChars, WholeTextExamined,
                                   checkInvoiceableKeyLength));
    return fields;
}

std::string newAccountConfirmation(const FieldBuffer& fields) {
    namespace slot = new_account_slot;
    return nameAndAddressConfirmation(fields[slot::Name], fields[slot::PoBox], fields[slot::Address],
                                      fields[slot::City]) +
           std::string(AccountNumberLabel) + fields[slot::AccountNumber];
}

void runNewAccount(Ui& ui, DataFiles& files, FieldBuffer& newAccountFields) {
    namespace slot = new_account_slot;
    // Must come first, as the confirmation and the copying below index the slots without a bounds
    // check.
    ensureSlots(newAccountFields, slot::Count);
    if (!enteredAndConfirmed(ui, newAccountTemplate(), newAccountFieldsOf(), newAccountFields,
                             newAccountConfirmation, NewAccountConfirmationCaption)) {
        return;
    }

    AccountRecord account;
    account.accountNumber = newAccountFields[slot::AccountNumber];
    account.accountName = newAccountFields[slot::Name];
    // Only the record gets the prefix: a typed 12 is stored as "PO Box 12", while the buffer keeps
    // 12 for the next opening.
    account.accountPoBox = poBoxLine(newAccountFields[slot::PoBox]);
    account.accountAddress = newAccountFields[slot::Address];
    account.accountCity = newAccountFields[slot::City];
    appendAccount(files, account);
}

}  // namespace invoicedesk
