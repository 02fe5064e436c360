/*
 * Shared steps for master-data dialogs: building the four leading fields, reading their values
 * back as text, and running a dialog followed by its confirmation box. A true result is the
 * caller's signal to store.
 */
#include "master/master_dialog_fields.h"

#include "master/filtered_field.h"
#include "ui/message_texts.h"

namespace invoicedesk {

std::vector<DialogField> nameAndAddressFields(int nameId, int poBoxId, int addressId, int cityId) {
    return {
        filteredField(nameId, AllowedSet::GeneralChars),
        filteredField(poBoxId, AllowedSet::GeneralChars),
        filteredField(addressId, AllowedSet::GeneralChars),
        filteredField(cityId, AllowedSet::GeneralChars),
    };
}

std::string nameAndAddressConfirmation(std::string_view name, std::string_view poBox,
                                       std::string_view address, std::string_view city) {
    // The labels bring whatever separates the lines, since nothing is inserted between a value and
    // the next label.
    std::string text(NameLabel);
    text += name;
    text += PoBoxLabel;
    text += poBox;
    text += AddressLabel;
    text += address;
    text += CityLabel;
    text += city;
    return text;
}

bool enteredAndConfirmed(Ui& ui, const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                         FieldBuffer& buffer, std::string (*confirmation)(const FieldBuffer&),
                         std::string_view caption) {
    // A dialog not ended with OK shows no confirmation; No and Cancel there also give false, so
    // callers can't tell these cases apart.
    if (ui.runFieldDialog(dialog, fields, buffer) != DialogResult::Ok) return false;
    return ui.messageBox(confirmation(buffer), caption, MessageIcon::Exclamation,
                         MessageButtons::YesNoCancel) == Answer::Yes;
}

}  // namespace invoicedesk
