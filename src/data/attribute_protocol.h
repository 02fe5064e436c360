#pragma once

#include "system/file_system.h"

namespace invoicedesk {

// The archive and the counter are kept read-only and hidden between uses and
// set to archive-only while they are written.
inline constexpr int AttributesWhileWritten = attribute::Archive;
inline constexpr int AttributesBetweenUses = attribute::ReadOnly + attribute::Hidden;

}  // namespace invoicedesk
