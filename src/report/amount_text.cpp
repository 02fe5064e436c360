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

}  // namespace invoicedesk
