#include "data/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "data/number_scan.h"

namespace invoicedesk {

using number_scan::isDigit;
using number_scan::NumberText;
using number_scan::scanNumber;

namespace {

constexpr char Blank = ' ';
constexpr char Point = '.';
constexpr char Minus = '-';
constexpr char Plus = '+';

// The power of ten of the first significant digit, or nullopt when every
// digit is zero; saturates instead of overflowing on absurd exponents.
std::optional<long long> leadingPower(std::string_view text, const NumberText& parts) {
    long long exponent = 0;
    if (parts.exponent) {
        const std::size_t digitsFrom = parts.mantissaEnd() + 1;  // after the mark
        std::string_view exponentText = text.substr(digitsFrom, parts.length - digitsFrom);
        const bool negative = exponentText[0] == Minus;
        if (negative || exponentText[0] == Plus) exponentText.remove_prefix(1);
        for (const char c : exponentText) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    const std::string_view integerDigits = text.substr(parts.wholeFrom(), parts.wholeDigits);
    const std::size_t firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        return exponent + static_cast<long long>(integerDigits.size() - firstInteger) - 1;
    }
    const std::string_view fractionDigits =
        text.substr(parts.wholeFrom() + parts.wholeDigits + 1, parts.fractionDigits);
    const std::size_t firstFraction = fractionDigits.find_first_not_of('0');
    if (firstFraction != std::string_view::npos) {
        return exponent - static_cast<long long>(firstFraction) - 1;
    }
    return std::nullopt;
}

// The first `count` significant digits of a non-negative value, correctly
// rounded, and the power of ten of the first.
void decimalDigits(double magnitude, int count, std::string& digits, int& exponent) {
    char scientific[64];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                       std::chars_format::scientific, count - 1);
    const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
    const std::size_t exponentAt = text.find('e');
    digits.clear();
    for (const char c : text.substr(0, exponentAt)) {
        if (isDigit(c)) digits += c;
    }
    std::from_chars(text.data() + exponentAt + (text[exponentAt + 1] == '+' ? 2 : 1),
                    text.data() + text.size(), exponent);
}

// Adds one to the last digit of a decimal digit string, carrying; a carry out
// of the first digit puts a 1 in front. Returns whether it did.
bool incrementDigits(std::string& digits) {
    for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
        if (*at != '9') {
            ++*at;
            return false;
        }
        *at = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The magnitude of a number beyond the exact digits (more of them, or an
// exponent); nothing where a double cannot hold it (too large; too small is
// 0).
std::optional<double> generalMagnitude(std::string_view text, const NumberText& parts) {
    // from_chars rounds correctly; it takes no sign but a minus, and none is
    // given it. It is locale-independent, unlike strtod.
    const char* const from = text.data() + parts.wholeFrom();  // after the sign
    const char* const to = text.data() + parts.length;
    double magnitude = 0;
    const auto [end, error] = std::from_chars(from, to, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        const std::optional<long long> power = leadingPower(text, parts);
        if (power && *power >= 0) return std::nullopt;
        return 0.0;
    }
    if (error != std::errc() || end != to || !std::isfinite(magnitude)) return std::nullopt;
    return magnitude;
}

// The value of the number `parts` scanned in `text`; false where a double
// cannot hold it (too large; too small is 0).
bool valueOf(std::string_view text, const NumberText& parts, double& value) {
    std::optional<double> magnitude;
    if (isExact(parts)) {
        magnitude = exactMagnitude(parts);
    } else {
        magnitude = generalMagnitude(text, parts);
        if (!magnitude) return false;
    }
    value = parts.negative() ? -*magnitude : *magnitude;
    return true;
}

}  // namespace

namespace number_scan {

const char* exponentEnd(const char* mark, const char* end) {
    const char* digitsFrom = mark + 1;
    if (digitsFrom < end && (*digitsFrom == Plus || *digitsFrom == Minus)) ++digitsFrom;
    const char* at = digitsFrom;
    while (at < end && isDigit(*at)) ++at;
    return at > digitsFrom ? at : mark;
}

// readNumberFrom for a number beyond the exact digits. It scans again and
// its parts live in memory: it is kept out of line so that readNumberFrom's
// common path keeps its own in registers.
std::size_t readGeneralNumber(std::string_view text, double& value, int& formattedDecimals) {
    const NumberText parts = scanNumber(text, true);
    if (!valueOf(text, parts, value)) return 0;
    formattedDecimals = formattedDecimalsOf(text, parts);
    return parts.length;
}

}  // namespace number_scan

bool parseNumber(std::string_view text, double& number) {
    const NumberText parts = scanNumber(text, true);
    return parts.length != 0 && parts.length == text.size() && valueOf(text, parts, number);
}

bool followsNumberSyntax(std::string_view text) {
    const NumberText parts = scanNumber(text, true);
    return parts.length != 0 && parts.length == text.size();
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    if (!parseNumber(text, value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    // The common form, digits after an optional minus, up to nine of them
    // (always in range), read at once.
    constexpr std::size_t MostShortDigits = 9;
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() > digitsFrom && text.size() - digitsFrom <= MostShortDigits) {
        std::int64_t value = 0;
        bool digits = true;
        for (std::size_t at = digitsFrom; at < text.size(); ++at) {
            const auto digit = static_cast<unsigned char>(text[at] - '0');
            digits &= digit <= 9;
            value = value * 10 + digit;
        }
        if (digits) return static_cast<std::int32_t>(digitsFrom == 1 ? -value : value);
    }
    const NumberText parts = scanNumber(text, false);
    if (parts.length == 0 || parts.length != text.size()) return std::nullopt;
    const std::string_view digits = text.substr(parts.wholeFrom(), parts.wholeDigits);
    // Accumulate negatively so that the most negative value fits.
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 - (c - '0');
        if (value < -(std::int64_t{1} << 31)) return std::nullopt;
    }
    if (!parts.negative()) {
        value = -value;
        if (value > 0x7FFFFFFF) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

NumberConversion toNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blank);
    if (first == std::string_view::npos) return {};
    const std::optional<double> value = parseNumber(text.substr(first));
    if (!value) return {};
    return NumberConversion{*value, true};
}

std::string formatAmount(double amount, int decimals) {
    constexpr int SignificantDigits = 12;
    constexpr int MaxDecimals = 11;
    if (decimals < 0) decimals = 0;
    if (decimals > MaxDecimals) decimals = MaxDecimals;
    if (!std::isfinite(amount)) amount = 0;  // never written as inf or NaN

    // Step 1: the value's decimal expansion rounded to 12 significant digits,
    // half away from zero. to_chars rounds exact ties to even, so the
    // rounding to 12 is done here on the decimal text. Seventeen digits,
    // within half a unit of the seventeenth of the value, decide it, unless
    // the five after the twelfth are 50000: the value may then lie on either
    // side of the tie, and far more digits than a double carries near one
    // are asked for.
    std::string digits;
    int exponent = 0;
    constexpr int DecidingDigits = SignificantDigits + 5;
    decimalDigits(std::fabs(amount), DecidingDigits, digits, exponent);
    if (digits.compare(SignificantDigits, std::string::npos, "50000") == 0) {
        constexpr int ExtraDigits = 29;
        decimalDigits(std::fabs(amount), SignificantDigits + ExtraDigits, digits, exponent);
    }
    const bool roundUp = digits[SignificantDigits] >= '5';
    digits.resize(SignificantDigits);
    if (roundUp && incrementDigits(digits)) {
        digits.pop_back();  // 999... became 1000...: one place higher
        ++exponent;
    }

    // Step 2: keep the digits down to the last decimal, rounding half away
    // from zero on the first dropped digit. `kept` is the result as an
    // integer count of units of the last decimal.
    const int keptCount = exponent + decimals + 1;
    std::string kept;
    if (keptCount >= SignificantDigits) {
        kept = digits + std::string(static_cast<std::size_t>(keptCount - SignificantDigits), '0');
    } else if (keptCount >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keptCount));
        if (digits[static_cast<std::size_t>(keptCount)] >= '5') incrementDigits(kept);
    }
    const std::size_t firstNonZero = kept.find_first_not_of('0');
    const bool isZero = firstNonZero == std::string::npos;
    kept = isZero ? std::string() : kept.substr(firstNonZero);
    const std::size_t minimumLength = static_cast<std::size_t>(decimals) + 1;
    if (kept.size() < minimumLength) kept.insert(0, minimumLength - kept.size(), '0');

    // The sign follows the value, not its rounded text: an amount below zero
    // that rounds to zero keeps its minus ("-0.00"); -0.0 is not below zero.
    std::string result;
    if (amount < 0) result += Minus;
    result.append(kept, 0, kept.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) {
        result += Point;
        result.append(kept, kept.size() - static_cast<std::size_t>(decimals));
    }
    return result;
}

int formattedDecimals(std::string_view text) {
    const NumberText parts = scanNumber(text, true);
    if (parts.length == 0 || parts.length != text.size()) return NotFormatted;
    return formattedDecimalsOf(text, parts);
}

std::string formatInteger(std::int32_t value) { return std::to_string(value); }

std::string rightAligned(std::string_view text, int width) {
    std::string result;
    if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
        result.assign(static_cast<std::size_t>(width) - text.size(), Blank);
    }
    result.append(text);
    return result;
}

}  // namespace invoicedesk
