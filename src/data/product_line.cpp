/*
 * Turns the four fields of a product line into text and back: encode adds the field ends and the
 * blank after the price, and split cuts at the same marks and drops that blank.
 */
#include "data/product_line.h"

#include "data/field_reading.h"
#include "data/marks.h"

namespace invoicedesk::product_line {

std::string encode(const Fields& fields) {
    std::string line;
    for (std::size_t field = 0; field < FieldEnds; ++field) {
        if (field == Price) {
            appendField(line, std::string(fields[field]) + PriceEnd);
        } else {
            appendField(line, fields[field]);
        }
    }
    line += fields[FieldEnds];
    return line;
}

Split split(std::string_view line) {
    Split split;
    std::size_t start = 0;
    for (; split.fieldEndsFound < FieldEnds; ++split.fieldEndsFound) {
        const std::size_t end = line.find(static_cast<char>(FieldEnd), start);
        // A line with one FieldEnd returns here with fieldEndsFound at 1, and the text after that
        // mark goes into no field.
        if (end == std::string_view::npos) return split;
        split.fields[split.fieldEndsFound] = line.substr(start, end - start);
        start = end + 1;
    }
    split.fields[FieldEnds] = line.substr(start);
    std::string_view& price = split.fields[Price];
    if (!price.empty() && price.back() == PriceEnd) price.remove_suffix(1);
    return split;
}

}  // namespace invoicedesk::product_line
