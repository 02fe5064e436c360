#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace invoicedesk {

// The layout of a product line of "aa3.yyy", the one description of it that
// the writer, the reader and the export go through:
//   code FE description FE price blank FE taxable
// Every field but the last ends with a FieldEnd; the price also ends with a
// blank, which stops the number reader. The fields have no fixed widths.
namespace product_line {

enum Field : std::size_t { Code, Description, Price, Taxable };
inline constexpr std::size_t FieldCount = 4;
inline constexpr std::size_t FieldEnds = FieldCount - 1;

inline constexpr char PriceEnd = ' ';

// The taxable field as it is written; a reader takes only Yes as taxable.
inline constexpr std::string_view Yes = "YES";
inline constexpr std::string_view No = "NO";

using Fields = std::array<std::string_view, FieldCount>;

// The line of the fields, without its line end.
std::string encode(const Fields& fields);

// A line (without its line end) cut at its field ends: `fields` holds the
// fields found, the price without the blank that ends it; `fieldEndsFound`
// below FieldEnds marks a damaged line, whose later fields are empty.
struct Split {
    Fields fields;
    std::size_t fieldEndsFound = 0;
};
Split split(std::string_view line);

}  // namespace product_line
}  // namespace invoicedesk
