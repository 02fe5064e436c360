#include "report/amount_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "data/numbers.h"

namespace invoicedesk::testing {
namespace {

std::string fast(double amount, int decimals) {
    std::string text;
    appendAmount(text, amount, decimals);
    return text;
}

// splitmix64, for a reproducible spread of values.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

TEST(AmountTextTest, EveryStoredDecimalGivesTheTextOfFormatAmount) {
    std::uint64_t state = 7;
    for (int decimals : {0, 1, 2}) {
        for (int round = 0; round < 200000; ++round) {
            // Scaled values from a few digits up to past the 12-digit limit.
            const int digits = 1 + static_cast<int>(nextRandom(state) % 14);
            std::int64_t units = static_cast<std::int64_t>(
                nextRandom(state) % static_cast<std::uint64_t>(std::pow(10.0, digits)));
            if (nextRandom(state) % 4 == 0) units = -units;
            const double amount = static_cast<double>(units) / std::pow(10.0, decimals);
            ASSERT_EQ(fast(amount, decimals), formatAmount(amount, decimals)) << units << " e-" << decimals;
        }
    }
}

TEST(AmountTextTest, ValuesBetweenStoredDecimalsGiveTheTextOfFormatAmount) {
    const double cases[] = {0.005,
                            1.005,
                            2.675,
                            -1.5,
                            2.5,
                            0.0049999999999999,
                            1e-9,
                            -0.0,
                            0.0,
                            987.5,
                            9999999999.995,
                            1e15,
                            -1e300,
                            123456789012.345,
                            std::numeric_limits<double>::infinity()};
    for (double amount : cases) {
        for (int decimals : {0, 2, 5})
            EXPECT_EQ(fast(amount, decimals), formatAmount(amount, decimals)) << amount;
    }
    std::uint64_t state = 11;
    for (int round = 0; round < 100000; ++round) {
        const double amount = static_cast<double>(nextRandom(state) % 100000000) / 7919.0;
        EXPECT_EQ(fast(amount, 2), formatAmount(amount, 2)) << amount;
    }
}

}  // namespace
}  // namespace invoicedesk::testing
