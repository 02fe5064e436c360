#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace invoicedesk {

// Appends formatAmount(amount, decimals): the same text, always. Amounts read
// back from the archive were stored with exactly that many decimals, so they
// are the nearest double to a short decimal; their text is then written from
// the scaled integer directly instead of through a full decimal expansion.
// Any other value (and zero, whose sign formatAmount decides) takes
// formatAmount itself. `decimals` 0 to 11, as for formatAmount.
void appendAmount(std::string& out, double amount, int decimals);

// True when `text` is what formatAmount gives for its own value with
// `decimals` decimals: an optional minus, the whole digits without leading
// zeros ("0" alone for none), then with decimals > 0 a point and exactly
// `decimals` digits; at most 12 significant digits, and not a negative zero.
// The writers store amounts in this form, so that they print as stored.
bool isFormattedAmount(std::string_view text, int decimals);

// isFormattedAmount for a text parseNumber reads: with two decimals, or none
// and at most two bytes, told apart from a few of its bytes (every item of a
// report passes here three times).
inline bool isFormattedNumberText(std::string_view text, int decimals);

// isFormattedNumberText for a number in the common form (an optional sign,
// digits with at most one point, and that between digits; see
// ArchiveItemText::commonForm): fewer bytes need a look.
inline bool isFormattedCommonNumber(std::string_view text, int decimals);

// Appends formatAmount of the value of a number text parseNumber reads (an
// empty text is 0), as the number reader gives it: the text itself when it is
// already in that form, otherwise the value formatted.
void appendStoredAmount(std::string& out, std::string_view text, int decimals);

// The value parseNumber gives for a number text it reads (an empty text is
// 0, as for the number reader): for the form formatAmount writes with two
// decimals, straight from its digits, otherwise through parseNumber.
double storedAmountValue(std::string_view text);

// The same, where the bytes from the text's start up to `readableEnd` may be
// read (the text lies in a larger buffer): up to eight whole digits are then
// taken in one step.
inline double storedAmountValue(std::string_view text, const char* readableEnd);

// The value of a number in the common form (see isFormattedCommonNumber)
// with two decimals and at most eight whole digits, as the count of
// hundredths it is (signed, a whole number as a double): storedAmountValue
// gives it divided by 100; its bytes need no checking. False for any other.
// The division can then be left for later, when several can be done at once.
inline bool storedCommonAmountHundredths(std::string_view text, const char* readableEnd, double& hundredths);

// ---- the ones above, inline: they run for every item of a report ----

// The significant digits formatAmount keeps.
inline constexpr std::size_t FormattedDigits = 12;

inline bool isAmountDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The whole part of a text with two decimals in formatAmount's form: no
// leading zero and at most ten digits, or "0" alone and then no minus before
// a zero amount.
inline bool isFormattedWholePart(bool leadingZero, std::size_t wholeDigits, bool negative, bool zeroDecimals) {
    constexpr std::size_t AmountDecimals = 2;
    return (!leadingZero & (wholeDigits + AmountDecimals <= FormattedDigits)) |
           (leadingZero & (wholeDigits == 1) & !(negative & zeroDecimals));
}

// The value of one to eight decimal digits, the low bytes of `word` (read
// from their first): shifted up to the word's top, zeros before them, they
// are combined in three multiplications.
inline std::uint64_t wholeDigitsValue(std::uint64_t word, std::size_t digits) {
    constexpr std::size_t Word = 8;
    std::uint64_t value = (word - 0x3030303030303030) << (Word * (Word - digits));
    value = ((value & 0x0F0F0F0F0F0F0F0F) * (10 * 256 + 1)) >> 8;
    value = ((value & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    return ((value & 0x0000FFFF0000FFFF) * (10000 * 4294967296 + 1)) >> 32;
}

inline bool isFormattedNumberText(std::string_view text, int decimals) {
    constexpr int AmountDecimals = 2;
    const std::size_t size = text.size();
    const char* p = text.data();
    // The bytes are tested together, not one after the other: the lengths
    // of the texts vary from item to item and a branch on them is a guess.
    if (decimals == 0 && size >= 1 && size <= 2) {
        // One digit, or two without a leading zero, or a minus and a digit
        // other than zero.
        const char first = p[0];
        const char last = p[size - 1];
        const bool one = (size == 1) & isAmountDigit(first);
        const bool two = (size == 2) & isAmountDigit(last) &
                         (((first >= '1') & (first <= '9')) | ((first == '-') & (last != '0')));
        return one | two;
    }
    if (decimals != AmountDecimals) return isFormattedAmount(text, decimals);
    // A text parseNumber reads that ends in a point and two digits holds
    // only a sign and digits before that point: no scan is needed.
    constexpr std::size_t PointFromEnd = 3;
    if (size <= PointFromEnd) return false;
    const std::size_t point = size - PointFromEnd;
    const char tens = p[size - 2];
    const char ones = p[size - 1];
    const bool negative = p[0] == '-';
    const std::size_t wholeDigits = point - (negative ? 1 : 0);
    const bool form = (p[point] == '.') & isAmountDigit(tens) & isAmountDigit(ones) & (p[0] != '+') & (wholeDigits >= 1);
    const bool leadingZero = p[negative ? 1 : 0] == '0';
    const bool zero = (tens == '0') & (ones == '0');
    return form & isFormattedWholePart(leadingZero, wholeDigits, negative, zero);
}

inline bool isFormattedCommonNumber(std::string_view text, int decimals) {
    constexpr int AmountDecimals = 2;
    const std::size_t size = text.size();
    const char* p = text.data();
    if (decimals == 0 && size >= 1 && size <= 2) {
        // One digit; or two, the first neither a plus nor a leading zero,
        // and no minus before a zero.
        return (size == 1) | ((p[0] != '+') & (p[0] != '0') & !((p[0] == '-') & (p[1] == '0')));
    }
    if (decimals != AmountDecimals || size <= 3) return isFormattedNumberText(text, decimals);
    // A point before the last two bytes leaves digits after it and a sign
    // and digits before it.
    const bool negative = p[0] == '-';
    const std::size_t wholeDigits = size - 3 - (negative ? 1 : 0);
    const bool leadingZero = p[negative ? 1 : 0] == '0';
    const bool zero = (p[size - 2] == '0') & (p[size - 1] == '0');
    return (p[size - 3] == '.') & (p[0] != '+') & isFormattedWholePart(leadingZero, wholeDigits, negative, zero);
}

inline double storedAmountValue(std::string_view text, const char* readableEnd) {
    // [-] one to eight whole digits '.' two digits: the whole digits are the
    // low bytes of one 8-byte word read from their start.
    constexpr std::size_t Word = 8;
    constexpr std::size_t PointFromEnd = 3;
    const std::size_t size = text.size();
    const char* p = text.data();
    if (size > PointFromEnd) {
        const bool negative = p[0] == '-';
        const char* whole = p + (negative ? 1 : 0);
        const std::size_t wholeDigits = size - PointFromEnd - (negative ? 1 : 0);
        if (p[size - PointFromEnd] == '.' && wholeDigits >= 1 && wholeDigits <= Word && readableEnd - whole >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, whole, Word);
            const std::uint64_t inDigits =
                wholeDigits == Word ? ~std::uint64_t{0} : (std::uint64_t{1} << (Word * wholeDigits)) - 1;
            constexpr std::uint64_t HighNibbles = 0xF0F0F0F0F0F0F0F0;
            constexpr std::uint64_t Zeros = 0x3030303030303030;
            constexpr std::uint64_t Sixes = 0x0606060606060606;
            // Every byte 0x30 to 0x39: high nibble 3, and still 3 after adding 6.
            const bool digits = (((word & HighNibbles) ^ Zeros) & inDigits) == 0 &&
                                ((((word + Sixes) & HighNibbles) ^ Zeros) & inDigits) == 0;
            const char tens = p[size - 2];
            const char ones = p[size - 1];
            if (digits && isAmountDigit(tens) && isAmountDigit(ones)) {
                const std::uint64_t units = wholeDigitsValue(word, wholeDigits) * 100 +
                                            static_cast<std::uint64_t>((tens - '0') * 10 + (ones - '0'));
                const double amount = static_cast<double>(units) / 100.0;
                return negative ? -amount : amount;
            }
        }
    }
    return storedAmountValue(text);
}

inline bool storedCommonAmountHundredths(std::string_view text, const char* readableEnd, double& hundredths) {
    // As storedAmountValue: [sign] one to eight whole digits '.' two digits,
    // the common form leaving digits wherever digits are expected.
    constexpr std::size_t Word = 8;
    constexpr std::size_t PointFromEnd = 3;
    const std::size_t size = text.size();
    const char* p = text.data();
    if (size <= PointFromEnd) return false;
    const std::size_t sign = (p[0] == '-') | (p[0] == '+');
    const std::size_t wholeDigits = size - PointFromEnd - sign;
    if (!((p[size - PointFromEnd] == '.') & (wholeDigits - 1 < Word) & (readableEnd - (p + sign) >= 8))) {
        return false;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, p + sign, Word);
    const std::uint64_t units = wholeDigitsValue(word, wholeDigits) * 100 +
                                static_cast<std::uint64_t>((p[size - 2] - '0') * 10 + (p[size - 1] - '0'));
    // A division of the negated count is the negated division, -0 included.
    hundredths = p[0] == '-' ? -static_cast<double>(units) : static_cast<double>(units);
    return true;
}

}  // namespace invoicedesk
