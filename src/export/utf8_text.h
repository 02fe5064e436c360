#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

// The books' bytes (Windows-1252, data/windows1252.h) written as UTF-8.

// Appends `bytes` to `out` in UTF-8.
void appendUtf8(std::string& out, std::string_view bytes);

// The most bytes of UTF-8 one byte of the books becomes.
inline constexpr std::size_t MostUtf8Bytes = 3;

// Writes `bytes` in UTF-8 from `out` on (room for MostUtf8Bytes per byte);
// returns the end of what was written.
char* writeUtf8(char* out, std::string_view bytes);

}  // namespace invoicedesk
