#pragma once

#include <cstddef>
#include <source_location>
#include <string>
#include <string_view>

#include "data/text_file.h"

namespace invoicedesk {

// The capacity of a line read by the record modules unless a layout names a
// smaller one; the rest of a longer line is dropped by the skip that follows.
inline constexpr std::size_t LineCapacity = 255;

// To read a line: readText with `capacity`, then skipLine.
std::string readLine(TextFile& file, std::size_t capacity = LineCapacity,
                     std::source_location at = std::source_location::current());

// The bytes of the line at which a file open for reading stands, up to (not
// including) the next CR or byte 26, without moving. Empty at the end.
std::string_view peekLine(TextFile& file);

// True when the line at which the file stands holds a FieldEnd.
bool peekLineHasFieldEnd(TextFile& file);

}  // namespace invoicedesk
