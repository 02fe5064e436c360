/*
 * Checks the direct amount writers against the plain route through formatAmount, which serves as
 * the reference for each expected text. One group of tests starts from doubles and compares
 * appendAmount with formatAmount. The other starts from number texts and compares
 * appendStoredAmount with parsing the text and formatting its value, and isFormattedNumberText
 * with isFormattedAmount. Both mix hand-picked edge cases with pseudo-random ones from fixed
 * seeds, so a failure comes back on the next run.
 */
#include "report/amount_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include <string_view>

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
    // The caller's state moves on by a fixed step and the mixing works on the copy z, so one seed
    // gives one sequence. The arithmetic relies on unsigned 64-bit wraparound.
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
            // The remainder keeps units below ten to the power of digits: with digits 3 it lies in
            // 0 to 999, and 253 at two decimals becomes 2.53.
            std::int64_t units = static_cast<std::int64_t>(
                nextRandom(state) % static_cast<std::uint64_t>(std::pow(10.0, digits)));
            // About a quarter turn negative. Negating the integer 0 leaves 0, so negative zero
            // does not arise here; the table in the next test holds it.
            if (nextRandom(state) % 4 == 0) units = -units;
            const double amount = static_cast<double>(units) / std::pow(10.0, decimals);
            ASSERT_EQ(fast(amount, decimals), formatAmount(amount, decimals)) << units << " e-" << decimals;
        }
    }
}

TEST(AmountTextTest, ValuesBetweenStoredDecimalsGiveTheTextOfFormatAmount) {
    // Near ties and extremes. 2.675 is held in binary slightly below its decimal value, while -1.5
    // and 2.5 are exact ties at zero decimals. The texts are compared, so a sign printed for -0.0
    // by only one side would fail.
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
        // Dividing by 7919 gives mostly quotients with no short decimal form, from 0 up to about
        // 12628.
        const double amount = static_cast<double>(nextRandom(state) % 100000000) / 7919.0;
        EXPECT_EQ(fast(amount, 2), formatAmount(amount, 2)) << amount;
    }
}

// The plain way: the text read as the number reader reads it, then formatted.
std::string formattedFromValue(std::string_view text, int decimals) {
    // Empty text counts as zero without reaching parseNumber. Other text must parse, because its
    // value is taken straight away.
    return formatAmount(text.empty() ? 0.0 : parseNumber(text).value(), decimals);
}

std::string stored(std::string_view text, int decimals) {
    std::string out;
    appendStoredAmount(out, text, decimals);
    return out;
}

TEST(StoredAmountTest, EveryFormOfStoredNumberPrintsAsItsValueFormatted) {
    struct Case {
        const char* rule;
        const char* text;
    };
    // The first member names the rule and appears only in failure messages; the second is the text
    // as it would stand in a file.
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
            // Both predicates must agree, including on texts that are not in formatted form.
            EXPECT_EQ(isFormattedNumberText(c.text, decimals), isFormattedAmount(c.text, decimals)) << c.rule;
            if (isFormattedAmount(c.text, decimals)) {
                // A text accepted as formatted must come back unchanged from its own value.
                // "-0.00" at two decimals prints as "0.00", so accepting it would fail here.
                EXPECT_EQ(formattedFromValue(c.text, decimals), c.text) << c.rule << ", " << decimals;
            }
        }
    }
}

TEST(StoredAmountTest, RandomNumberTextsPrintAndReadAsTheirValues) {
    std::uint64_t state = 5;
    // The zero character stands for no sign and is not appended.
    const char signs[] = {'\0', '-', '+'};
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const char sign = signs[nextRandom(state) % 3];
        if (sign != '\0') text += sign;
        // Zero to 13 whole digits, the first drawn from 0 to 2, so leading zeros are frequent.
        const int whole = static_cast<int>(nextRandom(state) % 14);
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + nextRandom(state) % (i == 0 ? 3 : 10));
        const int places = static_cast<int>(nextRandom(state) % 4);
        if (places > 0 || whole == 0) text += '.';
        // With no whole digits, at least one fraction digit is written even when places is 0,
        // giving for example ".7". The text is therefore never empty, a lone sign or a lone point.
        for (int i = 0; i < places || (whole == 0 && i == 0); ++i)
            text += static_cast<char>('0' + nextRandom(state) % 10);
        // Checked first because formattedFromValue takes the parsed value without asking.
        ASSERT_TRUE(parseNumber(text)) << text;
        for (int decimals : {0, 2}) {
            ASSERT_EQ(stored(text, decimals), formattedFromValue(text, decimals)) << text << ", " << decimals;
            ASSERT_EQ(isFormattedNumberText(text, decimals), isFormattedAmount(text, decimals)) << text;
        }
    }
}

}  // namespace
}  // namespace invoicedesk::testing
