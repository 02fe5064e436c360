#pragma once

#include <string>
#include <string_view>

namespace invoicedesk::escp {

// The Epson ESC/P control codes the printed pages use.
inline constexpr char Escape = 27;
inline constexpr char FormFeed = 12;

// ESC C NUL 11: a page length of 11 inches.
inline constexpr std::string_view PageLengthElevenInches{"\x1b\x43\x00\x0b", 4};
// ESC l 4: left margin at column 4.
inline constexpr std::string_view LeftMarginFour{"\x1bl\x04", 3};
// ESC SO: double-width characters for the rest of the line.
inline constexpr std::string_view DoubleWidthLine{"\x1b\x0e", 2};
// ESC - 1 / ESC - 0: underline on (blanks included) / off.
inline constexpr std::string_view UnderlineOn{"\x1b-\x01", 3};
inline constexpr std::string_view UnderlineOff{"\x1b-\x00", 3};

// ESC $ nL nH: the next character at `sixtieths`/60 inch from the left margin.
inline std::string absolutePosition(int sixtieths) {
    return std::string{Escape, '$', static_cast<char>(sixtieths % 256), static_cast<char>(sixtieths / 256)};
}

}  // namespace invoicedesk::escp

namespace invoicedesk::page_position {

// Absolute positions on the invoice page, in 1/60 inch from the left margin.
inline constexpr int ProductCode = 80;
inline constexpr int Description = 180;
inline constexpr int DateLabels = 296;    // "INVOICE DATE:  ", "DATE ORDERED:  "
inline constexpr int NumberLabels = 308;  // "INVOICE NO:  ", "ACCOUNT NO:  ", " PO NUMBER:  ", "     TERMS: "
inline constexpr int Totals = 311;
inline constexpr int UnitPrice = 351;
inline constexpr int LineTotal = 401;

}  // namespace invoicedesk::page_position
