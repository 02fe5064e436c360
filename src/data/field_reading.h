#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/text_file.h"

namespace invoicedesk {

// A field is written as its bytes and a FieldEnd.
void appendField(std::string& out, std::string_view field);

// The capacity with which a field's bytes are read back as text.
inline constexpr std::size_t FieldTextCapacity = 255;

// What a field holds, given the bytes before its FieldEnd: the bytes up to
// the first CR or byte 26 among them, at most 255.
std::string_view fieldText(std::string_view bytes);
// fieldText of bytes that hold no CR and no byte 26 (a field found inside
// one line before the end of the file): at most 255 of them.
inline std::string_view fieldTextWithinLine(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.size(), FieldTextCapacity));
}

// Reads one field from a file open for reading: the bytes up to the next
// FieldEnd, which is consumed. The result is the field's bytes up to the first
// CR or byte 26 among them, at most 255; a field that runs over a line end is
// consumed up to its FieldEnd all the same. The reading also stops when the
// file is at its end after a byte; on a file already at its end the result is
// empty. (Done in memory; the result is that of copying the bytes through a
// scratch file and reading its first line back.)
std::string readField(TextFile& file, std::source_location at = std::source_location::current());

// readField without a copy: a view of the file's held bytes (valid as the
// views of TextFile are).
std::string_view readFieldView(TextFile& file, std::source_location at = std::source_location::current());

// Reads the bytes up to and including the next FieldEnd (or to the end of the
// file) and returns their first line with its last character removed: the
// account field copy of the invoice start.
std::string copyFieldWithEnd(TextFile& file, std::source_location at = std::source_location::current());
}  // namespace invoicedesk
