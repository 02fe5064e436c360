#pragma once

// The one scan of the number syntax (numbers.h), inline: the readers of the
// long files take it for every number, where a call with its register saves
// costs as much as the scan.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/numbers.h"

namespace invoicedesk {
namespace number_scan {

// The parts of the number a text starts with, as counts: where the scan is
// inlined they stay in registers, as views into the text would not.
struct NumberText {
    std::size_t length = 0;  // the bytes it takes; 0: the text starts with none
    char sign = 0;           // '-' or '+' where one comes first, else 0
    bool point = false;      // a decimal point taken
    std::size_t wholeDigits = 0;
    std::size_t fractionDigits = 0;
    bool exponent = false;  // an exponent taken: from mantissaEnd() to the end
    // The whole and fraction digits as one integer (exact up to
    // MaxExactDigits of them).
    std::uint64_t digits = 0;

    bool negative() const { return sign == '-'; }
    bool plus() const { return sign == '+'; }
    // Where the whole digits start: after the sign.
    std::size_t wholeFrom() const { return sign != 0 ? 1 : 0; }
    std::size_t mantissaEnd() const { return wholeFrom() + wholeDigits + (point ? 1 : 0) + fractionDigits; }
};

// Up to this many digits make an integer a double holds exactly, and a power
// of ten up to 10^15 is exact too, so one division rounds their value
// correctly.
constexpr std::size_t MaxExactDigits = 15;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// How the scan knows where its text ends.
enum class TextEnd {
    // At its size.
    Bounded,
    // Where the caller guarantees that its last byte is one no number takes
    // (a byte below '+', as every separator is), the loops stop at the first
    // byte that is none of theirs alone, without counting the bytes.
    Terminated,
};

// Whether `at` lies before `end`: always, where the text is Terminated.
template <TextEnd End>
inline bool before(const char* at, const char* end) {
    return End == TextEnd::Terminated || at < end;
}

// The digits from `at` on, added to `digits`; where they end.
template <TextEnd End>
inline const char* takeDigits(const char* at, const char* end, std::uint64_t& digits) {
    for (; before<End>(at, end); ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) break;
        digits = digits * 10 + digit;
    }
    return at;
}

// Where the exponent whose mark (E or e) is at `mark` ends: after its sign
// and digits, or `mark` itself where no digit follows (then it is not
// taken). Out of line: nearly no stored number has one.
const char* exponentEnd(const char* mark, const char* end);

// The number the text starts with, as far as the syntax goes: a sign, digits
// with a point (a digit on one side of it at least), an exponent with its
// digits. An exponent mark without digits is not taken. A Terminated text
// is not empty: it ends with the byte that stops the scan.
template <TextEnd End = TextEnd::Bounded>
inline NumberText scanNumber(std::string_view text, bool allowPointAndExponent) {
    // Everything in locals until the end, so that the parts stay in
    // registers where the scan is inlined.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (!before<End>(begin, end)) return NumberText{};
    // Nearly every number starts with a digit.
    char sign = 0;
    if (static_cast<unsigned char>(*begin) - unsigned{'0'} > 9) [[unlikely]] {
        if (*begin == '-' || *begin == '+') sign = *begin;
    }
    const char* at = begin + (sign != 0 ? 1 : 0);
    // The digits on both sides of the point, as one integer.
    std::uint64_t digits = 0;
    const char* const wholeStart = at;
    const char* const wholeEnd = takeDigits<End>(at, end, digits);
    at = wholeEnd;
    const auto wholeDigits = static_cast<std::size_t>(wholeEnd - wholeStart);
    const bool point = allowPointAndExponent && before<End>(at, end) && *at == '.';
    std::size_t fractionDigits = 0;
    if (point) [[likely]] {  // as in nearly every stored amount
        const char* const fractionStart = at + 1;
        at = takeDigits<End>(fractionStart, end, digits);
        fractionDigits = static_cast<std::size_t>(at - fractionStart);
    }
    if (wholeDigits + fractionDigits == 0) return NumberText{};  // no number
    bool exponent = false;
    if (allowPointAndExponent && before<End>(at, end) && (*at == 'E' || *at == 'e')) {
        const char* const after = exponentEnd(at, end);
        exponent = after != at;
        at = after;
    }
    return NumberText{.length = static_cast<std::size_t>(at - begin),
                      .sign = sign,
                      .point = point,
                      .wholeDigits = wholeDigits,
                      .fractionDigits = fractionDigits,
                      .exponent = exponent,
                      .digits = digits};
}

// Whether the number `parts` scanned is one whose digits make its value
// exactly, so that one division (by 1 for a whole number, which is exact)
// rounds it correctly: nearly every stored number.
inline bool isExact(const NumberText& parts) {
    return !parts.exponent && parts.wholeDigits + parts.fractionDigits <= MaxExactDigits;
}

// The magnitude of an exact number (isExact).
inline double exactMagnitude(const NumberText& parts) {
    static constexpr double PowersOfTen[MaxExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // At most 15 digits: the integer is below 2^63, where the signed
    // conversion is the short one.
    const auto magnitude = static_cast<double>(static_cast<std::int64_t>(parts.digits));
    return magnitude / PowersOfTen[parts.fractionDigits];
}

// The decimals with which formatAmount writes exactly the number `parts`
// scanned in `text` (see formattedDecimals), or NotFormatted.
inline int formattedDecimalsOf(std::string_view text, const NumberText& parts) {
    constexpr std::size_t SignificantDigits = 12;  // formatAmount's
    const std::size_t whole = parts.wholeDigits;
    const std::size_t places = parts.fractionDigits;
    // With at most 12 digits `digits` holds them exactly (0 for a zero), and
    // a leading zero leaves one whole digit, so the decimals are at most 11.
    if (parts.plus() || parts.exponent || whole == 0 || whole + places > SignificantDigits)
        return NotFormatted;
    if (parts.point && places == 0) return NotFormatted;                   // "5."
    if (whole > 1 && text[parts.wholeFrom()] == '0') return NotFormatted;  // "05"
    if (parts.negative() && parts.digits == 0) return NotFormatted;        // "-0.00"
    return static_cast<int>(places);
}

// readNumberFrom for a number beyond the exact digits: scanned again, its
// value by from_chars. Out of line, so that the common path keeps its parts
// in registers.
std::size_t readGeneralNumber(std::string_view text, double& value, int& formattedDecimals);

}  // namespace number_scan

// The number at the start of `text` in the syntax above, read as far as
// it goes: how many bytes it takes, its value through `value` and, through
// `formattedDecimals`, the decimals with which formatAmount writes exactly
// the bytes it takes for their value (what formattedDecimals tells, from the
// same scan), or NotFormatted; 0 (both left alone) where the text does not
// start with a number, or with one whose value a double cannot hold (then,
// and for a plus first, parseNumber decides). Bytes may follow: whether they
// belong to the number is the caller's to decide; where none do, the value
// is parseNumber's.
// A Terminated text (number_scan::TextEnd) is read alike, with fewer steps.
template <number_scan::TextEnd End = number_scan::TextEnd::Bounded>
inline std::size_t readNumberFrom(std::string_view text, double& value, int& formattedDecimals) {
    using namespace number_scan;
    const NumberText parts = scanNumber<End>(text, true);
    if (parts.length == 0) return 0;
    if (!isExact(parts)) return readGeneralNumber(text, value, formattedDecimals);
    const double magnitude = exactMagnitude(parts);
    value = parts.negative() ? -magnitude : magnitude;
    formattedDecimals = formattedDecimalsOf(text, parts);
    return parts.length;
}

}  // namespace invoicedesk
