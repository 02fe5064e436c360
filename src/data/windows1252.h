#pragma once

#include <array>

namespace invoicedesk {

// The books hold their text as Windows-1252 bytes. This is the one table of
// what those bytes are in Unicode, for the programs that read the books
// without Qt (the export, escp-render); the program's Qt codec agrees with it
// on every byte (a test holds the two together).
//
// Bytes below 128 are ASCII and 160 to 255 are Latin-1: both are their own
// code points. Of 128 to 159, 27 are printable characters; the other five
// (129, 141, 143, 144, 157) are unassigned.

inline constexpr unsigned char FirstWindows1252Special = 0x80;
inline constexpr unsigned char LastWindows1252Special = 0x9F;

// 128..159; an unassigned byte keeps its own value (a C1 control character).
inline constexpr std::array<char16_t, LastWindows1252Special - FirstWindows1252Special + 1>
    Windows1252Specials = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// Whether Windows-1252 leaves `byte` without a character.
constexpr bool isUnassignedWindows1252Byte(unsigned char byte) {
    return byte >= FirstWindows1252Special && byte <= LastWindows1252Special &&
           Windows1252Specials[byte - FirstWindows1252Special] == byte;
}

// The character `byte` stands for; an unassigned byte gives the C1 control
// character of its value, as Qt's converter reads it.
constexpr char32_t windows1252Character(unsigned char byte) {
    if (byte >= FirstWindows1252Special && byte <= LastWindows1252Special)
        return Windows1252Specials[byte - FirstWindows1252Special];
    return byte;
}

}  // namespace invoicedesk
