#include "master/new_account.h"

#include "data/account_file.h"
#include "master/filtered_field.h"
#include "master/master_dialog_fields.h"
#include "master/po_box.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

namespace {
constexpr std::string_view ConfirmationCaption = "New Account Data Entered";
}

std::vector<DialogField> newAccountFieldsOf() {
    namespace ids = new_account_ids;
    return {
        filteredField(ids::Name, AllowedSet::GeneralChars),
        filteredField(ids::PoBox, AllowedSet::GeneralChars),
        filteredField(ids::Address, AllowedSet::GeneralChars),
        filteredField(ids::City, AllowedSet::GeneralChars),
        filteredField(ids::AccountNumber, AllowedSet::AccountNumberChars, WholeTextExamined,
                      checkInvoiceableKeyLength),
    };
}

std::string newAccountConfirmation(const FieldBuffer& fields) {
    namespace slot = new_account_slot;
    return "    Name:\t" + fields[slot::Name] + "\r\nPO Num:\t" + fields[slot::PoBox] + "\r\n        Add:\t" +
           fields[slot::Address] + "\r\n        City:\t" + fields[slot::City] + "\r\nAccount Number:\t" +
           fields[slot::AccountNumber];
}

void runNewAccount(Ui& ui, DataFiles& files, FieldBuffer& newAccountFields) {
    namespace slot = new_account_slot;
    ensureSlots(newAccountFields, slot::Count);
    if (ui.runFieldDialog(newAccountTemplate(), newAccountFieldsOf(), newAccountFields) != DialogResult::Ok) return;

    if (ui.messageBox(newAccountConfirmation(newAccountFields), ConfirmationCaption, MessageIcon::Exclamation,
                      MessageButtons::YesNoCancel) != Answer::Yes) {
        return;
    }

    AccountRecord account;
    account.accountNumber = newAccountFields[slot::AccountNumber];
    account.accountName = newAccountFields[slot::Name];
    account.accountPoBox = poBoxLine(newAccountFields[slot::PoBox]);
    account.accountAddress = newAccountFields[slot::Address];
    account.accountCity = newAccountFields[slot::City];
    appendAccount(files, account);
}

}  // namespace invoicedesk
