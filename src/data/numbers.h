#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace invoicedesk {

// Number syntax of typed text and of number fields in the files: an optional
// sign, digits with an optional decimal point (at least one digit on one side
// of it), an optional exponent (E or e, an optional sign, digits). Nothing
// else may follow. A value a double cannot hold (1e999) is not a number.
std::optional<double> parseNumber(std::string_view text);
// The same, the value through `value` (left alone when false): for the long
// reads, where an optional returned for every number costs a stalled load.
bool parseNumber(std::string_view text, double& value);
// formattedDecimals where a number text is in none of formatAmount's forms.
inline constexpr int NotFormatted = -1;

// readNumberFrom, the one scan of the syntax: data/number_scan.h.

// Whether `text` follows the number syntax, whatever its value: "1e999" does,
// though parseNumber takes it for no number.
bool followsNumberSyntax(std::string_view text);
// The same syntax without point and exponent, for a 32-bit signed integer.
std::optional<std::int32_t> parseInteger(std::string_view text);

struct NumberConversion {
    double value = 0;
    bool isNumber = false;
};

// Typed text: leading blanks (byte 32 only) skipped, then the whole rest must
// be a number; anything else gives 0.
NumberConversion toNumber(std::string_view text);

// Fixed point with `decimals` decimals (0 to 11): the value rounded to 12
// significant digits, then to the decimals kept, half away from zero.
// 12.5 -> "12.50" (2), 1.6 -> "2" (0), 1.005 -> "1.01" (2). A minus first
// whenever the amount is below zero, even where it rounds to zero:
// -0.004 -> "-0.00" (2), -0.4 -> "-0" (0); -0.0 -> "0.00".
std::string formatAmount(double amount, int decimals);
// The decimals (0 to 11) with which formatAmount writes exactly `text` for
// its own value: an optional minus, the whole digits without leading zeros
// ("0" alone for none), then with decimals > 0 a point and exactly that many
// digits; at most 12 significant digits, and not a negative zero. NotFormatted
// where it writes it with none. The writers store amounts in this form, so
// that they print as stored.
int formattedDecimals(std::string_view text);
std::string formatInteger(std::int32_t value);

// `text` preceded by blanks so that it ends at `width` (never cut).
std::string rightAligned(std::string_view text, int width);

}  // namespace invoicedesk
