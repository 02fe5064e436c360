/*
 * Builds a rule line, printer codes included, as one string and sends it with a single write.
 */
#include "data/rule_lines.h"

#include <algorithm>

#include "data/escp_codes.h"

namespace invoicedesk {
namespace {

constexpr unsigned char Blank = 32;
constexpr std::string_view Underlined = "Y";

}  // namespace

std::string ruleText(unsigned char fill, int indent, int count, std::string_view underline) {
    std::string rule(escp::UnderlineOff);
    // A negative indent or count becomes 0; cast directly, it would turn into a huge length.
    rule.append(static_cast<std::size_t>(std::max(indent, 0)), static_cast<char>(Blank));
    if (underline == Underlined) {
        rule += escp::UnderlineOn;
    }
    rule.append(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(fill));
    rule += escp::LineEnd;
    rule += escp::UnderlineOff;
    return rule;
}

void printRule(TextFile& printer, unsigned char fill, int indent, int count, std::string_view underline,
               std::source_location at) {
    // Width 0 lets writeText pass the text on unpadded.
    printer.writeText(ruleText(fill, indent, count, underline), 0, at);
}

}  // namespace invoicedesk
