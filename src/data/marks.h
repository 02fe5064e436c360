#pragma once

namespace invoicedesk {

// Bytes that mark structure inside the lines of the data files.
inline constexpr unsigned char FieldEnd = 250;
inline constexpr unsigned char RecordMark = 176;
inline constexpr unsigned char EndMark = 251;

inline constexpr unsigned char CarriageReturn = 13;
inline constexpr unsigned char LineFeed = 10;
// Counts as the end of a file for every reader but readChar.
inline constexpr unsigned char EndOfFileByte = 26;

}  // namespace invoicedesk
