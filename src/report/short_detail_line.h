#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "data/archive_walk.h"
#include "report/report_codes.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

// The detail line of the sales report for the common item, written in whole
// words: every item of a report passes here, so it is inline.

// The lengths under which appendShortDetailLine takes an item's texts: the
// numbers and the two fields are moved in words of these sizes.
inline constexpr std::size_t ShortNumberText = 16;
inline constexpr std::size_t ShortFieldText = 32;

// True when the item's texts are within those lengths and a whole word may
// be read from the start of each (`readableEnd` ends the bytes they lie in).
inline bool fitsShortDetailLine(const ArchiveItemText& item, const char* readableEnd) {
    // The line amount comes last of them: a field word read from its start
    // covers the others' words too.
    return (item.quantity.size() <= ShortNumberText) & (item.productCode.size() <= ShortFieldText) &
           (item.description.size() <= ShortFieldText) & (item.unitPrice.size() <= ShortNumberText) &
           (item.lineAmount.size() <= ShortNumberText) &
           (readableEnd - item.lineAmount.data() >= static_cast<std::ptrdiff_t>(ShortFieldText)) &
           (item.quantity.data() < item.productCode.data()) & (item.productCode.data() < item.description.data()) &
           (item.description.data() < item.unitPrice.data()) & (item.unitPrice.data() < item.lineAmount.data());
}

namespace short_line {

using report_code::DescriptionAt;
using report_code::LineAmountAt;
using report_code::PositionCode;
using report_code::ProductCodeAt;
using report_code::UnitPriceAt;

// The longest line, and a word written beyond its end.
inline constexpr std::size_t Most =
    DetailLineStart::Room + 3 * ShortNumberText + 2 * ShortFieldText + 4 * sizeof(PositionCode) + ShortFieldText;

template <std::size_t Word>
char* putWord(char* to, std::string_view text) {
    std::memcpy(to, text.data(), Word);
    return to + text.size();
}

inline char* putCode(char* to, const PositionCode& code) {
    std::memcpy(to, code.bytes, sizeof code.bytes);
    return to + sizeof code.bytes;
}

// The column's blanks, then the text at its right edge.
inline char* putRightAlignedWord(char* to, std::string_view text) {
    if (text.size() >= DetailColumnWidth) return putWord<ShortNumberText>(to, text);
    std::memset(to, ' ', ShortNumberText);
    putWord<ShortNumberText>(to + DetailColumnWidth - text.size(), text);
    return to + DetailColumnWidth;
}

}  // namespace short_line

// appendDetailLine for an item that fits the short line (fitsShortDetailLine)
// and whose quantity, unit price and line amount are in their printed form
// already (isFormattedNumberText): the texts are copied as they are, in
// whole words, the bytes beyond each overwritten by the next piece.
inline void appendShortDetailLine(DetailBuffer& out, const DetailLineStart& start, const ArchiveItemText& item) {
    using namespace short_line;
    char* const first = out.room(Most);
    std::memcpy(first, start.room(), DetailLineStart::Room);
    char* to = first + start.bytes().size();
    to = putWord<ShortNumberText>(to, item.quantity);
    to = putCode(to, ProductCodeAt);
    to = putWord<ShortFieldText>(to, item.productCode);
    to = putCode(to, DescriptionAt);
    to = putWord<ShortFieldText>(to, item.description);
    to = putCode(to, UnitPriceAt);
    to = putRightAlignedWord(to, item.unitPrice);
    to = putCode(to, LineAmountAt);
    to = putRightAlignedWord(to, item.lineAmount);
    std::memcpy(to, report_code::LineEnd.data(), report_code::LineEnd.size());
    to += report_code::LineEnd.size();
    out.advance(static_cast<std::size_t>(to - first));
}

}  // namespace invoicedesk
