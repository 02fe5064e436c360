#pragma once

#include <string>
#include <string_view>

// The Epson ESC/P control codes the program sends: the printed invoice, its
// reprint, the sales report and the rule lines all take them from here.
namespace invoicedesk::escp {

inline constexpr char Escape = 27;
inline constexpr char LineFeed = 10;
inline constexpr char FormFeed = 12;
// DC2: cancels condensed printing; the sales report's last byte.
inline constexpr char EndOfCondensed = 18;
inline constexpr std::string_view LineEnd{"\r\n", 2};

// ESC C NUL 11: a page length of 11 inches.
inline constexpr std::string_view PageLengthElevenInches{"\x1b\x43\x00\x0b", 4};
// ESC l 4: left margin at column 4.
inline constexpr std::string_view LeftMarginFour{"\x1bl\x04", 3};
// ESC SO: double-width characters up to the end of the current line.
inline constexpr std::string_view DoubleWidthLine{"\x1b\x0e", 2};
// ESC - 1 / ESC - 0: underline on (blanks included) / off.
inline constexpr std::string_view UnderlineOn{"\x1b-\x01", 3};
inline constexpr std::string_view UnderlineOff{"\x1b-\x00", 3};

// ESC $ nL nH: the print head to `sixtieths`/60 inch from the left margin.
struct PositionCode {
    char bytes[4];
    constexpr std::string_view view() const { return std::string_view(bytes, sizeof bytes); }
};

constexpr PositionCode positionCode(int sixtieths) {
    constexpr int BytePlaces = 256;
    return {
        {Escape, '$', static_cast<char>(sixtieths % BytePlaces), static_cast<char>(sixtieths / BytePlaces)}};
}

inline std::string absolutePosition(int sixtieths) { return std::string(positionCode(sixtieths).view()); }

}  // namespace invoicedesk::escp
