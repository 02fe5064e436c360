#pragma once

#include <string_view>

namespace invoicedesk {

// Whether a master file's bytes are in the form the program itself writes:
// no byte 26, no LF without a CR before it, no line over 255 bytes. A file
// in another form holds bytes that no reader sees and a rewrite drops.
bool isInOwnForm(std::string_view bytes);

}  // namespace invoicedesk
