/*
 * Turns the placed characters of one line back into plain text, sorting them into columns and
 * filling the gaps with blanks.
 */
#include "escp/page_model.h"

#include <algorithm>
#include <map>

namespace invoicedesk::escp {

std::string PageModel::lineText(int page, int line, int pitch) const {
    std::map<int, unsigned char> columns;
    for (const PlacedChar& c : chars) {
        // A later character in the same column replaces the earlier one.
        if (c.page == page && c.line() == line) columns[c.x / pitch] = c.byte;
    }
    if (columns.empty()) return {};
    std::string text(static_cast<std::size_t>(columns.rbegin()->first + 1), ' ');
    for (const auto& [column, byte] : columns)
        text[static_cast<std::size_t>(column)] = static_cast<char>(byte);
    return text;
}

}  // namespace invoicedesk::escp
