#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/ui.h"

namespace invoicedesk {

// Gives the dialog's field buffer one slot per field, so that a buffer made
// shorter elsewhere can still be bound slot by slot.
inline void ensureSlots(FieldBuffer& buffer, std::size_t count) {
    if (buffer.size() < count) buffer.resize(count);
}

// The name, PO box, address and city fields the new-account and setup dialogs
// begin with: general characters, no further check.
std::vector<DialogField> nameAndAddressFields(int nameId, int poBoxId, int addressId, int cityId);

// The first four lines of their confirmation boxes: the name, PO box, address
// and city after their labels, up to the city without a line end.
std::string nameAndAddressConfirmation(std::string_view name, std::string_view poBox,
                                       std::string_view address, std::string_view city);

// Runs `dialog` on `buffer` and, when it ends with OK, shows the confirmation
// box that `confirmation` makes of the buffer (exclamation, Yes/No/Cancel).
// True only for OK followed by Yes: what the master commands store.
bool enteredAndConfirmed(Ui& ui, const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                         FieldBuffer& buffer, std::string (*confirmation)(const FieldBuffer&),
                         std::string_view caption);

}  // namespace invoicedesk
