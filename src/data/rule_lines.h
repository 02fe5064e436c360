#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "data/text_file.h"

namespace invoicedesk {

// One rule line for the printer: underline off, `indent` blanks, underline on
// when `underline` is "Y", `count` fill bytes, CR LF, underline off.
std::string ruleText(unsigned char fill, int indent, int count, std::string_view underline);
// The rule sent to the printer in one piece.
void printRule(TextFile& printer, unsigned char fill, int indent, int count, std::string_view underline,
               std::source_location at = std::source_location::current());

}  // namespace invoicedesk
