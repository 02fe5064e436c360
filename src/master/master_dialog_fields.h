#pragma once

#include <cstddef>

#include "platform/ui.h"

namespace invoicedesk {

// Gives the dialog's field buffer one slot per field, so that a buffer made
// shorter elsewhere can still be bound slot by slot.
inline void ensureSlots(FieldBuffer& buffer, std::size_t count) {
    if (buffer.size() < count) buffer.resize(count);
}

}  // namespace invoicedesk
