#pragma once

#include <string_view>

namespace invoicedesk {

// True when `bytes` (Windows-1252) may be stored by a prompt: no control byte
// (0-31, 127), none of the mark bytes that the records' layouts rely on
// (FieldEnd 250, RecordMark 176, EndMark 251), and none of the five bytes that
// Windows-1252 leaves without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D).
// The real prompt and the tests' scripted user both refuse OK on such a text.
bool isStorablePromptText(std::string_view bytes);

}  // namespace invoicedesk
