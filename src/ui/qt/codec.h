#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace invoicedesk {

// The one place where the program's bytes (Windows-1252, as stored in the
// data files and sent to the printer) meet Qt's strings.

// Every byte has a character: the 27 printable ones of 128..159 map to their
// Windows-1252 characters, the five bytes without one (129, 141, 143, 144, 157)
// to the C1 control characters of the same value.
QString fromWindows1252(std::string_view bytes);

// The byte of `character`, or nullopt when Windows-1252 has none for it.
std::optional<unsigned char> windows1252Byte(char32_t character);

// The bytes of `text`; a character without a Windows-1252 byte becomes "?".
// Callers that store text refuse such characters before they get here.
std::string toWindows1252(const QString& text);

// True when every character of `text` has a Windows-1252 byte.
bool isWindows1252(const QString& text);

}  // namespace invoicedesk
