// The shortcuts of the readers give exactly what the plain algorithms they
// replace give: the same doubles bit for bit, the same bytes.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "data/account_file.h"
#include "data/numbers.h"
#include "data/product_files.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

// The number reader without its shortcut: from_chars on the text without its sign.
double plainParse(std::string_view text) {
    // The text must not be empty, because front() is called unchecked. from_chars accepts a minus
    // but no plus, so both signs are removed here and the minus is applied at the end.
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // Negating the finished value keeps the sign of zero: "-0.00" gives -0.0.
    return negative ? -value : value;
}

TEST(FastNumberTest, SimpleDecimalsReadAsTheGeneralParserReadsThem) {
    // A fixed seed makes each run try the same texts, so a failure can be repeated.
    std::uint64_t state = 7;
    const auto next = [&state](std::uint64_t bound) {
        // Unsigned arithmetic wraps modulo 2^64, as this kind of generator needs. Its low bits
        // repeat after short periods, so the result is taken from the upper 31.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const std::uint64_t sign = next(3);
        if (sign == 1) text += '-';
        if (sign == 2) text += '+';
        // One to nine whole digits and none to seven fraction digits give at most sixteen digits,
        // the length the next test names as going to the general parser.
        const std::uint64_t integerDigits = next(9) + 1;
        const std::uint64_t fractionDigits = next(8);  // 0: no point
        for (std::uint64_t i = 0; i < integerDigits; ++i) text += static_cast<char>('0' + next(10));
        if (fractionDigits > 0) {
            text += '.';
            for (std::uint64_t i = 0; i < fractionDigits; ++i) text += static_cast<char>('0' + next(10));
        }
        const std::optional<double> fast = parseNumber(text);
        ASSERT_TRUE(fast) << text;
        // Comparing bits also catches a lost minus zero, which == would accept as equal to 0.0.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(plainParse(text)))
            << text;
    }
}

TEST(FastNumberTest, FormsBeyondTheShortcutStillReadAsBefore) {
    struct Case {
        const char* rule;
        const char* text;
        // An empty optional means that the text must be refused as a number.
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"sixteen digits go to the general parser", "1234567890.123456", 1234567890.123456},
        {"a point without fraction digits", "5.", 5},
        {"a point without integer digits", ".25", 0.25},
        {"an exponent", "1.5e2", 150},
        {"a minus zero keeps its sign", "-0.00", -0.0},
        {"two signs are no number", "+-5", std::nullopt},
        {"a point alone is no number", ".", std::nullopt},
        {"a trailing letter is no number", "12.5x", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = parseNumber(c.text);
        // Has to be an ASSERT: the comparison below reads both optionals once the parsed one holds
        // a value.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.rule;
        if (value) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*c.value)) << c.rule;
        }
    }
}

TEST_F(RecordsTest, AFileLargerThanOneReadLoadsWhole) {
    std::string big;
    // The running number makes each line different, so a piece lost, repeated or swapped between
    // reads would show. The text ends with a whole line at or just past 300000 bytes.
    for (int line = 0; big.size() < 300000; ++line) {
        big += "line ";
        big += std::to_string(line);
        big += "\r\n";
    }
    writeFile("big.yyy", big);
    files_.master.openRead("big.yyy");
    // Nothing has been consumed since the open, so the unread part must be the whole file.
    EXPECT_EQ(files_.master.unread(), big);
    files_.master.close();
}

TEST_F(RecordsTest, FilesBuiltInOneWriteHoldTheBytesOfAddsOneByOne) {
    // A1 comes twice on purpose: an append must neither merge nor replace records by account
    // number.
    const std::vector<AccountRecord> accounts = {{"A1", "Acme", "PO Box 7", "1 Main", "Town"},
                                                 {"B2", "Bell", "", "2 Side", "City"},
                                                 {"A1", "Again", "", "", ""}};
    writeFile(std::string(AccountsFileName), "");
    std::string joined;
    for (const AccountRecord& account : accounts) {
        appendAccount(files_, account);
        // The separator goes between records only, so three accounts hold two line ends and the
        // file ends without one.
        if (!joined.empty()) joined += CrLf;
        joined += encodeAccountRecord(account);
    }
    EXPECT_EQ(readFile(AccountsFileName), joined);

    const std::vector<ProductRecord> products = {{"P1", "Widget", "3.25", "YES"},
                                                 {"P2", "Bolt", "0.10", "NO"}};
    writeFile(std::string(CodeListFileName), "");
    writeFile(std::string(ProductsFileName), "");
    // The file starts with no bytes, yet the placeholder line is expected first, so the first
    // product added has to bring it along.
    std::string lines(ProductsPlaceholder);
    lines += CrLf;
    for (const ProductRecord& product : products) {
        // The callback answers whether the product is taxable, here from the record itself: true
        // for P1 and false for P2.
        addProduct(files_, product, [&] { return product.taxable == "YES"; });
        lines += encodeProductRecord(product);
        // Unlike the accounts, each product line ends with its own CrLf, the last one included.
        lines += CrLf;
    }
    EXPECT_EQ(readFile(ProductsFileName), lines);
}

}  // namespace
}  // namespace invoicedesk::testing
