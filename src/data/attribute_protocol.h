#pragma once

#include <string_view>

#include "data/data_files.h"

namespace invoicedesk {

// The archive and the counter are kept read-only and hidden between uses and
// set to archive-only while they are written.
inline constexpr int AttributesWhileWritten = attribute::Archive;
inline constexpr int AttributesBetweenUses = attribute::ReadOnly + attribute::Hidden;

// Sets the attribute set of the named file, also before any file object has
// opened it (the protocol's first step); never fails: a missing file is left
// missing.
void setFileAttributes(DataFiles& files, std::string_view name, int attributes);

}  // namespace invoicedesk
