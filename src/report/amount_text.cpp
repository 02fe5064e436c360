#include "report/amount_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/numbers.h"

namespace invoicedesk {

namespace {

// Up to here every decimal with 2 places has at most 12 significant digits,
// the digits formatAmount keeps, and a scaled value fits a double exactly.
constexpr std::int64_t ShortDecimalLimit = 1'000'000'000'000;
constexpr int FastDecimals = 2;
constexpr std::array<double, FastDecimals + 1> Scale = {1, 10, 100};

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

}  // namespace invoicedesk
