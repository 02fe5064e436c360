#include "report/amount_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/numbers.h"

namespace invoicedesk {

namespace {

// Up to here every decimal with 2 places has at most 12 significant digits,
// the digits formatAmount keeps, and a scaled value fits a double exactly.
constexpr std::int64_t ShortDecimalLimit = 1'000'000'000'000;
constexpr int FastDecimals = 2;
constexpr std::array<double, FastDecimals + 1> Scale = {1, 10, 100};
// The significant digits formatAmount keeps.
constexpr std::size_t SignificantDigits = 12;
constexpr double Hundred = 100;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void appendAmount(std::string& out, double amount, int decimals) {
    if (decimals >= 0 && decimals <= FastDecimals && amount != 0 && std::isfinite(amount)) {
        const double scale = Scale[static_cast<std::size_t>(decimals)];
        const double scaled = amount * scale;
        if (std::fabs(scaled) < static_cast<double>(ShortDecimalLimit)) {
            const std::int64_t units = std::llround(scaled);
            // Division is correctly rounded: equality means `amount` is the
            // nearest double to units / scale, whose 12-digit expansion is
            // that decimal itself, so no rounding step can change it.
            if (static_cast<double>(units) / scale == amount) {
                std::int64_t magnitude = units < 0 ? -units : units;
                if (units < 0) out += '-';
                std::int64_t divisor = 1;
                for (int place = 0; place < decimals; ++place) divisor *= 10;
                char digits[24];
                const auto whole = std::to_chars(digits, digits + sizeof digits, magnitude / divisor);
                out.append(digits, whole.ptr);
                if (decimals > 0) {
                    out += '.';
                    std::int64_t fraction = magnitude % divisor;
                    char places[FastDecimals];
                    for (int place = decimals - 1; place >= 0; --place) {
                        places[place] = static_cast<char>('0' + fraction % 10);
                        fraction /= 10;
                    }
                    out.append(places, static_cast<std::size_t>(decimals));
                }
                return;
            }
        }
    }
    out += formatAmount(amount, decimals);
}

bool isFormattedAmount(std::string_view text, int decimals) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    const std::size_t wholeStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    const std::size_t wholeDigits = at - wholeStart;
    if (wholeDigits == 0) return false;
    const bool wholeIsZero = text[wholeStart] == '0';
    if (wholeIsZero && wholeDigits > 1) return false;  // a leading zero
    bool allZero = wholeIsZero;
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (at >= text.size() || text[at] != '.' || text.size() - at - 1 != places) return false;
        for (++at; at < text.size(); ++at) {
            if (!isDigit(text[at])) return false;
            if (text[at] != '0') allZero = false;
        }
        // Below 1 the digits are the decimals, fewer than 12.
        if (!wholeIsZero && wholeDigits + places > SignificantDigits) return false;
    } else if (at != text.size() || wholeDigits > SignificantDigits) {
        return false;
    }
    return !(negative && allZero);
}

void appendStoredAmount(std::string& out, std::string_view text, int decimals) {
    if (isFormattedNumberText(text, decimals)) {
        out += text;
        return;
    }
    appendAmount(out, text.empty() ? 0.0 : parseNumber(text).value_or(0.0), decimals);
}

double storedAmountValue(std::string_view text) {
    // [-] whole digits '.' two digits, at most 13 digits in all: the digits
    // as one exact integer divided by 100, which is parseNumber's own way
    // for a short decimal, so the same double.
    constexpr std::size_t MostDigits = 13;
    std::size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    const std::size_t point = text.size() >= 3 ? text.size() - 3 : 0;
    if (point > at && text[point] == '.' && point - at + 2 <= MostDigits) {
        // A fixed count of steps from the point down, those before the whole
        // digits adding nothing: no branch on the count of digits.
        constexpr std::size_t MostWholeDigits = MostDigits - 2;
        std::uint64_t units = 0;
        std::uint64_t scale = 1;
        bool digits = true;
        for (std::size_t step = 1; step <= MostWholeDigits; ++step) {
            const bool inside = point >= at + step;
            const auto digit = static_cast<unsigned>(text[inside ? point - step : point] - '0');
            digits &= !inside || digit <= 9;
            units += inside ? scale * digit : 0;
            scale *= 10;
        }
        const char tens = text[point + 1];
        const char ones = text[point + 2];
        digits &= isDigit(tens) && isDigit(ones);
        if (digits) {
            units = units * 100 + static_cast<std::uint64_t>((tens - '0') * 10 + (ones - '0'));
            const double value = static_cast<double>(units) / Hundred;
            return text[0] == '-' ? -value : value;
        }
    }
    if (text.empty()) return 0;
    return parseNumber(text).value_or(0.0);
}

}  // namespace invoicedesk
