/*
 * Checks how text is read as numbers and how numbers are written as text, mostly through tables of
 * exact cases. On the reading side, parseNumber, parseInteger and toNumber judge a whole text,
 * while readNumberFrom takes a prefix and its value is compared with one obtained from the
 * standard library. On the writing side, formatAmount is held against fixed texts and then against
 * a slow calculation on the exact decimal expansion, over many generated values. The tests share
 * no state, so they can run in any order.
 */
#include "data/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/number_scan.h"

namespace invoicedesk::testing {
namespace {

// An empty value means that the text must be refused. The toNumber test uses the same rows, and
// there it means isNumber false together with a value of 0.
struct NumberCase {
    const char* rule;
    std::string text;
    std::optional<double> value;
};

// The whole text has to be a number, so one stray byte before or after the digits refuses it. The
// two ends of the range differ: 1e-999 is accepted as 0, but 1e999 is refused.
TEST(NumberSyntax, ParseNumberAcceptsExactlyTheSyntax) {
    const std::vector<NumberCase> cases = {
        {"digits", "17", 17},
        {"digits with a fraction", "12.50", 12.5},
        {"a point with digits after it only", ".5", 0.5},
        {"a point with digits before it only", "5.", 5},
        {"a minus sign", "-3.25", -3.25},
        {"a plus sign", "+3", 3},
        {"an exponent", "1.5E2", 150},
        {"a lower-case exponent with a sign", "25e-1", 2.5},
        {"an exponent with a plus sign", "1e+2", 100},
        {"leading zeros", "007", 7},
        {"a tiny value underflows to zero", "1e-999", 0},
        {"empty", "", std::nullopt},
        {"a sign alone", "+", std::nullopt},
        {"a point alone", ".", std::nullopt},
        {"a comma as decimal point", "1,5", std::nullopt},
        {"two signs", "--1", std::nullopt},
        {"a leading blank", " 1", std::nullopt},
        {"a trailing blank", "1 ", std::nullopt},
        {"an exponent without digits", "1e", std::nullopt},
        {"an exponent without mantissa", "e5", std::nullopt},
        {"a point in the exponent", "1e2.5", std::nullopt},
        {"overflow is not a number", "1e999", std::nullopt},
        {"overflow from many digits", std::string(400, '9'), std::nullopt},
        {"infinity is not a number", "inf", std::nullopt},
        {"NaN is not a number", "nan", std::nullopt},
        {"hexadecimal is not a number", "0x10", std::nullopt},
        {"a mark byte after the digits", "12\xFB", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

// The value of a taken number text as from_chars reads it (a sign aside),
// an underflow as zero.
double valueOfTaken(std::string_view taken) {
    // Needs at least one character, which the caller ensures by skipping the cases of length 0.
    const bool negative = taken[0] == '-';
    // from_chars takes a minus but no plus, so either sign is cut off here and the minus is
    // applied at the end. That also turns -0 into negative zero, which the comparison of bits
    // relies on.
    if (negative || taken[0] == '+') taken.remove_prefix(1);
    double magnitude = 0;
    const auto [end, error] = std::from_chars(taken.data(), taken.data() + taken.size(), magnitude);
    EXPECT_EQ(end, taken.data() + taken.size()) << taken;
    // from_chars reports overflow and underflow with the same error. Zero is right for both only
    // because texts that overflow are expected to have length 0 and never get here.
    if (error == std::errc::result_out_of_range) magnitude = 0;
    return negative ? -magnitude : magnitude;
}

// readNumberFrom reads the common form and the rare ones alike: how far it
// takes the text, the value bit for bit and the decimals of the printed form.
TEST(NumberSyntax, ReadNumberFromTakesEveryFormAsFarAsItGoes) {
    struct Case {
        std::string text;
        std::size_t length;  // 0: no number (value and decimals left alone)
        // A count stands in the table where formatAmount would write the value back as the same
        // text, and NotFormatted where it would not. So 0.10 has 2, while 0012, +5 and 1e3 have
        // none; neither has -0.00, because negative zero is written without its sign, nor
        // 9999999999999, because only 12 digits are kept.
        int decimals;
    };
    // The prefix ends where the syntax can go no further. 1e+ yields only the 1, since an exponent
    // without digits is not taken, and 1.2.3 yields 1.2. Range is judged on the complete number:
    // 400 nines with e-400 are about 1 and are taken in full, all 405 characters, while the 400
    // nines alone give length 0.
    const std::vector<Case> cases = {
        {"13 7", 2, 0},
        {"253.56\x1E", 6, 2},
        {"-3296.28", 8, 2},
        {"0.00", 4, 2},
        {"1.59x", 4, 2},
        {"999999999999", 12, 0},
        {"-0.12345678901", 14, 11},
        {"9999999999999", 13, NotFormatted},
        {"123456789012.5", 14, NotFormatted},
        {"12345678901234.5", 16, NotFormatted},
        {"1234567890123456", 16, NotFormatted},
        {"0.1234567890123456", 18, NotFormatted},
        {"12345678901234567890.5", 22, NotFormatted},
        {std::string(400, '9') + "e-400", 405, NotFormatted},
        {"+5", 2, NotFormatted},
        {"+.", 0, 0},
        {"1e3", 3, NotFormatted},
        {"1E-3 ", 4, NotFormatted},
        {"-2.5e+1", 7, NotFormatted},
        {"1e", 1, 0},
        {"1e+", 1, 0},
        {"1e5e5", 3, NotFormatted},
        {"1.e5", 4, NotFormatted},
        {"5.e", 2, NotFormatted},
        {".5", 2, NotFormatted},
        {"-.5", 3, NotFormatted},
        {"5.", 2, NotFormatted},
        {"1.2.3", 3, 1},
        {"-0", 2, NotFormatted},
        {"-0.00", 5, NotFormatted},
        {"0012", 4, NotFormatted},
        {"00.10", 5, NotFormatted},
        {"0.10", 4, 2},
        {"12\xFB", 2, 0},
        {"1e-999", 6, NotFormatted},
        {"-1e-999", 7, NotFormatted},
        {"0e999999999999999999999", 23, NotFormatted},
        {"1e999", 0, 0},
        {std::string(400, '9'), 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"", 0, 0},
        {"e5", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text with a CR after it, read as one that ends with a byte no
        // number takes (the scan then looks for no other end), reads alike.
        const std::string withCarriageReturn = c.text + '\r';
        for (const bool terminated : {false, true}) {
            SCOPED_TRACE(terminated ? "with a CR, terminated" : "as it is");
            // 12345.25 is exact in binary and is not the value of any case, so finding it again
            // shows that the variable was not written. The 99 does the same for decimals.
            constexpr double Untouched = 12345.25;
            double value = Untouched;
            int decimals = 99;
            const std::size_t length = terminated ? readNumberFrom<number_scan::TextEnd::Terminated>(
                                                        withCarriageReturn, value, decimals)
                                                  : readNumberFrom(c.text, value, decimals);
            // Asserted, not merely expected, because the taken part below is cut out by this
            // length.
            ASSERT_EQ(length, c.length);
            if (c.length == 0) {
                EXPECT_EQ(value, Untouched);
                EXPECT_EQ(decimals, 99);
                // Also keeps an empty prefix away from valueOfTaken, which looks at the first
                // character.
                continue;
            }
            const std::string_view taken = std::string_view(c.text).substr(0, c.length);
            // Compared as bits because == treats 0.0 and -0.0 as equal, and the sign of -0 and
            // -1e-999 must survive.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(valueOfTaken(taken)));
            EXPECT_EQ(decimals, c.decimals);
            // formattedDecimals sees only the taken text and must come to the same count as
            // readNumberFrom.
            EXPECT_EQ(formattedDecimals(taken), c.decimals);
        }
    }
}

// The limits themselves are accepted and the next integer beyond each is refused, so nothing wraps
// around or is clamped.
TEST(NumberSyntax, ParseIntegerTakesThirtyTwoBitsWithoutPointOrExponent) {
    EXPECT_EQ(parseInteger("40000"), 40000);
    EXPECT_EQ(parseInteger("+7"), 7);
    EXPECT_EQ(parseInteger("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseInteger("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(parseInteger("2147483648"), std::nullopt);
    EXPECT_EQ(parseInteger("-2147483649"), std::nullopt);
    EXPECT_EQ(parseInteger("1.0"), std::nullopt);
    EXPECT_EQ(parseInteger("1e3"), std::nullopt);
    EXPECT_EQ(parseInteger(""), std::nullopt);
    EXPECT_EQ(parseInteger("-"), std::nullopt);
}

// Unlike parseNumber, toNumber accepts blanks in front; a tab is not a blank here, and a blank
// behind still spoils the number.
TEST(NumberSyntax, ToNumberSkipsLeadingBlanksOnlyAndGivesZeroOtherwise) {
    const std::vector<NumberCase> cases = {
        {"a leading blank is skipped", " 12.5", 12.5},
        {"several leading blanks", "   3", 3},
        {"a trailing blank makes it no number", "12.5 ", std::nullopt},
        {"empty", "", std::nullopt},
        {"blanks only", "   ", std::nullopt},
        {"a comma", "1,5", std::nullopt},
        {"a leading tab is not skipped", "\t1", std::nullopt},
        {"overflow", "1e999", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.rule);
        const NumberConversion result = toNumber(c.text);
        EXPECT_EQ(result.isNumber, c.value.has_value());
        // The value must be 0 whenever the text is no number, so a caller that ignores isNumber
        // gets a defined result.
        EXPECT_EQ(result.value, c.value.value_or(0));
    }
}

struct AmountCase {
    const char* rule;
    double amount;
    // The decimals asked for, which can be more than are written: 15 asked for gives 11.
    int decimals;
    const char* text;
};

// Rounding happens twice, first to 12 significant digits and then to the decimals. The double
// nearest 1.005 lies slightly below it, at 1.00499999999999989; the first step makes that
// 1.00500000000, and the second then rounds up to 1.01. Rounding the binary value directly would
// give 1.00.
TEST(NumberFormat, FormatAmountRoundsTheTwelveDigitDecimalHalfAwayFromZero) {
    const std::vector<AmountCase> cases = {
        {"two decimals are always written", 12.5, 2, "12.50"},
        {"zero", 0, 2, "0.00"},
        {"no decimals rounds to a whole number", 1.6, 0, "2"},
        {"1.005 rounds up although its binary value is below", 1.005, 2, "1.01"},
        {"2.675 rounds up although its binary value is below", 2.675, 2, "2.68"},
        {"half a cent rounds up", 0.005, 2, "0.01"},
        {"just below half a cent rounds down", 0.00499, 2, "0.00"},
        {"987.5 with two decimals", 987.5, 2, "987.50"},
        {"987.5 with no decimals", 987.5, 0, "988"},
        {"half rounds away from zero", 2.5, 0, "3"},
        {"negative half rounds away from zero", -1.5, 0, "-2"},
        {"a minus sign first", -12.345, 2, "-12.35"},
        {"a carry through nines", 9.995, 2, "10.00"},
        {"a carry adds a digit", 999.5, 0, "1000"},
        {"a negative amount that rounds to zero keeps its sign", -0.004, 2, "-0.00"},
        {"a negative amount that rounds to zero keeps its sign without decimals", -0.4, 0, "-0"},
        {"a tiny negative value keeps its sign", -1e-300, 2, "-0.00"},
        {"negative zero has no sign", -0.0, 2, "0.00"},
        {"negative zero has no sign without decimals", -0.0, 0, "0"},
        {"sums of cents keep their value", 0.1 + 0.2, 2, "0.30"},
        {"a tax product", 19.99 * 0.0825, 2, "1.65"},
        {"large amounts keep 12 significant digits", 123456789012345.0, 2, "123456789012000.00"},
        {"twelve digits before the point", 123456789012.0, 2, "123456789012.00"},
        {"the thirteenth digit rounds the twelfth", 1234567890125.0, 0, "1234567890130"},
        {"at most 11 decimals", 1.0 / 3.0, 15, "0.33333333333"},
        {"eleven decimals on a small value", 0.000123456789, 11, "0.00012345679"},
        {"a tiny value", 1e-300, 2, "0.00"},
        {"a huge value", 1e20, 0, "100000000000000000000"},
        {"infinity is never written", std::numeric_limits<double>::infinity(), 2, "0.00"},
        {"NaN is never written", std::numeric_limits<double>::quiet_NaN(), 2, "0.00"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(formatAmount(c.amount, c.decimals), c.text);
    }
}

// formatAmount the long way: the value's exact decimal expansion (every
// double has one), rounded half away from zero to 12 significant digits,
// then to the decimals.
std::string amountTheLongWay(double amount, int decimals) {
    // No double needs more than 1074 digits after the point, so 1100 make the expansion exact and
    // to_chars has nothing to round. With at most 309 digits before the point and the point itself
    // that is 1410 characters, which fit.
    char exact[1500];
    const auto written =
        std::to_chars(exact, exact + sizeof exact, std::fabs(amount), std::chars_format::fixed, 1100);
    const std::string text(exact, written.ptr);
    // Once the point is taken out, this index is also the number of digits before it, and it must
    // follow every digit inserted in front.
    std::size_t pointAt = text.find('.');
    std::string digits = text.substr(0, pointAt) + text.substr(pointAt + 1);
    // Keeps `keep` leading digits, zeros after them.
    const auto roundTo = [&](std::size_t keep) {
        if (keep >= digits.size()) return;
        // The first dropped digit decides alone, since a 5 goes up whatever follows it. The digits
        // carry no sign, so up means away from zero.
        const bool up = digits[keep] >= '5';
        // Dropped digits become zeros instead of being cut off, so the string stays long enough
        // for the second rounding and for the fraction.
        std::fill(digits.begin() + static_cast<std::ptrdiff_t>(keep), digits.end(), '0');
        if (!up) return;
        std::size_t at = keep;
        while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
        // The carry has run through all the kept digits. For 999.5 with no decimals the three
        // nines become zeros, a 1 goes in front and pointAt moves from 3 to 4, which gives 1000.
        if (at == 0) {
            digits.insert(digits.begin(), '1');
            ++pointAt;
        } else {
            ++digits[at - 1];
        }
    };
    // Leading zeros are not significant. In 0.000123456789 the first digit that counts is at index
    // 4, so 16 digits are kept. Zero has no such digit and skips this step.
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) roundTo(first + 12);
    // Must come second and read pointAt afresh, because the first rounding may have added a digit
    // before the point.
    roundTo(pointAt + static_cast<std::size_t>(decimals));
    std::string whole = digits.substr(0, pointAt);
    // Strips leading zeros but leaves the last digit, so that a whole part of zero is written as
    // 0.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const std::string fraction = digits.substr(pointAt, static_cast<std::size_t>(decimals));
    // Tests the amount before rounding: -0.004 gives -0.00, while negative zero is not below 0 and
    // gets no sign.
    return (amount < 0 ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

TEST(NumberFormat, FormatAmountIsTheLongWayEvenNextToTies) {
    // A fixed start makes the values repeat from run to run, so a mismatch can be reproduced.
    std::uint64_t state = 3;
    const auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    std::vector<double> values;
    // Each round adds five values, and each value is tried with three decimals, so 300000 results
    // are compared.
    for (int i = 0; i < 20000; ++i) {
        // Sums of cents, and ties of the 12th digit and their neighbours.
        const double cents = static_cast<double>(next() % 100000000000) / 100.0;
        values.push_back(cents * 1.0825 + 0.1 * static_cast<double>(next() % 10));
        // A 12-digit whole number plus 0.5 has a 5 as its thirteenth digit and nothing after it,
        // the exact tie of the first rounding. The power of ten, from -14 to 5, moves that tie to
        // different places around the point.
        const double tie = (static_cast<double>(next() % 900000000000 + 100000000000) + 0.5) *
                           std::pow(10.0, static_cast<int>(next() % 20) - 14);
        values.push_back(tie);
        // The nearest doubles below and above the tie, where an inexact shortcut in the rounding
        // would first go wrong.
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
        // The shift leaves 52 random bits for the fraction, and the constant sets the exponent of
        // 1.0, so the magnitude lies from 1 up to but not including 2 before scaling. The minus
        // sign makes these the negative amounts of the test.
        values.push_back(-std::bit_cast<double>((next() >> 12) | 0x3FF0000000000000ULL) *
                         std::pow(10.0, static_cast<int>(next() % 16) - 4));
    }
    for (const double value : values) {
        for (const int decimals : {0, 2, 5}) {
            ASSERT_EQ(formatAmount(value, decimals), amountTheLongWay(value, decimals))
                << value << ", " << decimals;
        }
    }
}

// The width is a minimum: 12.50 at width 9 gets four blanks in front, and at width 5 or less it
// comes back unchanged.
TEST(NumberFormat, IntegersAndRightAlignment) {
    EXPECT_EQ(formatInteger(17), "17");
    EXPECT_EQ(formatInteger(-5), "-5");
    EXPECT_EQ(formatInteger(40000), "40000");
    EXPECT_EQ(rightAligned("12.50", 9), "    12.50");
    EXPECT_EQ(rightAligned("12.50", 5), "12.50");
    EXPECT_EQ(rightAligned("12.50", 3), "12.50") << "a longer text is not cut";
    EXPECT_EQ(rightAligned("AB", 0), "AB");
    EXPECT_EQ(rightAligned("", 2), "  ");
}

}  // namespace
}  // namespace invoicedesk::testing
