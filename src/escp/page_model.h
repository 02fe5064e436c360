#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "escp/character_table.h"

namespace invoicedesk::escp {

// Integer units of the page: 1/360 inch across, 1/216 inch down.
inline constexpr int UnitsPerInchAcross = 360;
inline constexpr int UnitsPerInchDown = 216;

// One character as the printer puts it on paper.
struct PlacedChar {
    int page = 0;            // from 0
    int x = 0;               // left edge of its cell, 1/360 inch from the paper's left edge
    int y = 0;               // its line's top, 1/216 inch from the top of its page
    int width = 0;           // the cell's width, 1/360 inch (twice the pitch when double width)
    unsigned char byte = 0;  // as sent
    CharacterTable table = CharacterTable::Pc437;  // what the byte prints as, when 128 or above
    bool doubleWidth = false;
    bool underlined = false;

    // The position in 1/60 inch from the paper's edge (whole for the pitches used).
    int x60() const { return x / 6; }
    // The line number at the default spacing of 1/6 inch.
    int line() const { return y / 36; }
};

struct PageModel {
    std::vector<PlacedChar> chars;  // in the order printed
    int pageCount = 0;
    int pageWidth = 0;   // 1/360 inch
    int pageHeight = 0;  // 1/216 inch
    std::size_t unknownCodes = 0;
    // The stream went on past the page limit it was interpreted with.
    bool cutAtPageLimit = false;

    // The characters of one page and one line joined, blanks included, from
    // the given left edge in columns of `pitch` units (for tests and tools).
    std::string lineText(int page, int line, int pitch = 36) const;
};

}  // namespace invoicedesk::escp
