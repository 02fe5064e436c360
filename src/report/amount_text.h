#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/money_format.h"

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

// Appends formatAmount of the value of a number text parseNumber reads (an
// empty text is 0), as the number reader gives it: the text itself when it is
// already in that form, otherwise the value formatted.
void appendStoredAmount(std::string& out, std::string_view text, int decimals);

// ---- the ones above, inline: they run for every item of a report ----

// The significant digits formatAmount keeps.
inline constexpr std::size_t FormattedDigits = 12;

inline bool isAmountDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The whole part of a text with two decimals in formatAmount's form: no
// leading zero and at most ten digits, or "0" alone and then no minus before
// a zero amount.
inline bool isFormattedWholePart(bool leadingZero, std::size_t wholeDigits, bool negative,
                                 bool zeroDecimals) {
    return (!leadingZero & (wholeDigits + static_cast<std::size_t>(MoneyDecimals) <= FormattedDigits)) |
           (leadingZero & (wholeDigits == 1) & !(negative & zeroDecimals));
}

inline bool isFormattedNumberText(std::string_view text, int decimals) {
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
    if (decimals != MoneyDecimals) return isFormattedAmount(text, decimals);
    // A text parseNumber reads that ends in a point and two digits holds
    // only a sign and digits before that point: no scan is needed.
    constexpr std::size_t PointFromEnd = 3;
    if (size <= PointFromEnd) return false;
    const std::size_t point = size - PointFromEnd;
    const char tens = p[size - 2];
    const char ones = p[size - 1];
    const bool negative = p[0] == '-';
    const std::size_t wholeDigits = point - (negative ? 1 : 0);
    // Every test is taken whole and combined without branches (the calls first,
    // so that combining them has no calls in it).
    const bool tensDigit = isAmountDigit(tens);
    const bool onesDigit = isAmountDigit(ones);
    const bool form = (p[point] == '.') & tensDigit & onesDigit & (p[0] != '+') & (wholeDigits >= 1);
    const bool leadingZero = p[negative ? 1 : 0] == '0';
    const bool zero = (tens == '0') & (ones == '0');
    const bool wholePart = isFormattedWholePart(leadingZero, wholeDigits, negative, zero);
    return form & wholePart;
}

}  // namespace invoicedesk
