#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/clock.h"
#include "data/text_file.h"

namespace invoicedesk {

// Reads one field from a file open for reading: the bytes up to the next
// FieldEnd, which is consumed. The result is the field's bytes up to the first
// CR or byte 26 among them, at most 255; a field that runs over a line end is
// consumed up to its FieldEnd all the same. The reading also stops when the
// file is at its end after a byte; on a file already at its end the result is
// empty. (Done in memory; the result is that of copying the bytes through a
// scratch file and reading its first line back.)
std::string readField(TextFile& file, std::source_location at = std::source_location::current());

// readField without a copy where none is needed: a view of the loaded bytes
// (valid until the file is next opened or closed) where readField takes the
// bytes straight from them, otherwise a view of `store`, which holds the copy.
std::string_view readFieldView(TextFile& file, std::string& store,
                               std::source_location at = std::source_location::current());

// Reads the bytes up to and including the next FieldEnd (or to the end of the
// file) and returns their first line with its last character removed: the
// account field copy of the invoice start.
std::string copyFieldWithEnd(TextFile& file, std::source_location at = std::source_location::current());

// Today's date: month "/" day "/" four-digit year, no leading zeros (3/7/1994).
std::string readDateText(const Clock& clock);
std::string formatDate(CalendarDate date);

// One rule line for the printer: underline off, `indent` blanks, underline on
// when `underline` is "Y", `count` fill bytes, CR LF, underline off.
std::string ruleText(unsigned char fill, int indent, int count, std::string_view underline);
// The rule sent to the printer in one piece.
void printRule(TextFile& printer, unsigned char fill, int indent, int count, std::string_view underline,
               std::source_location at = std::source_location::current());

}  // namespace invoicedesk
