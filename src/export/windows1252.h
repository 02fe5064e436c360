#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

// The books' bytes (Windows-1252) as Unicode: every byte has a character.
// The 27 printable bytes of 128..159 are their Windows-1252 characters; the
// five without one (129, 141, 143, 144, 157) stand for the C1 control
// characters of the same value, as the program's Qt codec reads them (a test
// holds the two to the same 256 characters).
char32_t windows1252Character(unsigned char byte);

// Appends `bytes` to `out` in UTF-8.
void appendUtf8(std::string& out, std::string_view bytes);

// The most bytes of UTF-8 one byte of the books becomes.
inline constexpr std::size_t MostUtf8Bytes = 3;

// Writes `bytes` in UTF-8 from `out` on (room for MostUtf8Bytes per byte);
// returns the end of what was written.
char* writeUtf8(char* out, std::string_view bytes);

}  // namespace invoicedesk
