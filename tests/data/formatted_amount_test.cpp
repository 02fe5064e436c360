#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include <string_view>

#include "data/number_scan.h"
#include "data/numbers.h"

namespace invoicedesk::testing {
namespace {

// Whether formatAmount writes exactly `text` with `decimals` decimals: the
// question the tests put to formattedDecimals.
bool isFormattedAmount(std::string_view text, int decimals) { return formattedDecimals(text) == decimals; }

// splitmix64, for a reproducible spread of values.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// What formatAmount writes of an amount of up to 12 significant digits is
// told to be in its form (so that it prints as it stands), and whatever is
// told so formats back to itself.
TEST(FormattedAmountTest, WhatFormatAmountWritesIsInItsForm) {
    std::uint64_t state = 7;
    for (int decimals : {0, 1, 2}) {
        for (int round = 0; round < 100000; ++round) {
            const int digits = 1 + static_cast<int>(nextRandom(state) % 14);
            std::int64_t units = static_cast<std::int64_t>(
                nextRandom(state) % static_cast<std::uint64_t>(std::pow(10.0, digits)));
            if (nextRandom(state) % 4 == 0) units = -units;
            const double amount = static_cast<double>(units) / std::pow(10.0, decimals);
            const std::string text = formatAmount(amount, decimals);
            const bool inForm = isFormattedAmount(text, decimals);
            if (units != 0 && digits <= 12) {
                ASSERT_TRUE(inForm) << text;
            }
            if (inForm) {
                ASSERT_EQ(formatAmount(parseNumber(text).value(), decimals), text);
            }
        }
    }
}

// The plain way: the text read as the number reader reads it, then formatted.
std::string formattedFromValue(std::string_view text, int decimals) {
    return formatAmount(text.empty() ? 0.0 : parseNumber(text).value(), decimals);
}

// As the report and the export print a stored number: the text where it is
// in formatAmount's form, otherwise its value formatted.
std::string stored(std::string_view text, int decimals) {
    if (isFormattedAmount(text, decimals)) return std::string(text);
    return formatAmount(text.empty() ? 0.0 : parseNumber(text).value_or(0.0), decimals);
}

TEST(StoredAmountTest, EveryFormOfStoredNumberPrintsAsItsValueFormatted) {
    struct Case {
        const char* rule;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"the writers' form", "253.56"},
        {"below one", "0.05"},
        {"negative below one", "-0.05"},
        {"zero", "0.00"},
        {"a negative zero prints without its minus", "-0.00"},
        {"no decimals", "5"},
        {"one decimal", "5.5"},
        {"three decimals round half away from zero", "0.125"},
        {"a leading zero", "05.00"},
        {"a leading plus", "+3.00"},
        {"an exponent", "1e2"},
        {"a point without fraction digits", "5."},
        {"a point without whole digits", ".25"},
        {"twelve significant digits", "9999999999.99"},
        {"thirteen significant digits are rounded to twelve", "12345678901.23"},
        {"fourteen significant digits", "-999999999999.99"},
        {"many digits", "1234567890123456789"},
        {"eight whole digits", "-87654321.09"},
        {"nine whole digits", "987654321.99"},
        {"a plus before eight whole digits", "+12345678.00"},
        {"empty reads as zero", ""},
        {"a minus zero without decimals", "-0"},
        {"a whole number of thirteen digits", "1234567890123"},
        {"a whole number of twelve digits", "999999999999"},
    };
    for (const Case& c : cases) {
        for (int decimals : {0, 2}) {
            EXPECT_EQ(stored(c.text, decimals), formattedFromValue(c.text, decimals))
                << c.rule << ", " << decimals;
            if (isFormattedAmount(c.text, decimals)) {
                EXPECT_EQ(formattedFromValue(c.text, decimals), c.text) << c.rule << ", " << decimals;
            }
        }
    }
}

TEST(StoredAmountTest, RandomNumberTextsPrintAndReadAsTheirValues) {
    std::uint64_t state = 5;
    const char signs[] = {'\0', '-', '+'};
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const char sign = signs[nextRandom(state) % 3];
        if (sign != '\0') text += sign;
        const int whole = static_cast<int>(nextRandom(state) % 14);
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + nextRandom(state) % (i == 0 ? 3 : 10));
        const int places = static_cast<int>(nextRandom(state) % 4);
        if (places > 0 || whole == 0) text += '.';
        for (int i = 0; i < places || (whole == 0 && i == 0); ++i)
            text += static_cast<char>('0' + nextRandom(state) % 10);
        ASSERT_TRUE(parseNumber(text)) << text;
        for (int decimals : {0, 2}) {
            ASSERT_EQ(stored(text, decimals), formattedFromValue(text, decimals)) << text << ", " << decimals;
        }
        // The readers take the form from the scan of the number among other
        // bytes: the same as the text's own.
        double value = 0;
        int formed = NotFormatted;
        ASSERT_EQ(readNumberFrom(text + " 7", value, formed), text.size()) << text;
        ASSERT_EQ(formed, formattedDecimals(text)) << text;
        ASSERT_EQ(isFormattedAmount(text, 2), formed == 2) << text;
    }
}

}  // namespace
}  // namespace invoicedesk::testing
