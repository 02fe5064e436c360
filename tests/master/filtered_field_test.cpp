/*
 * Checks the tests a dialog field applies to typed text: the allowed characters, the length of a
 * key and the form of a tax rate. Each check returns nothing when the text passes, or a refusal
 * with the text and caption of the box to show. filteredField joins them into one field check, in
 * which the characters are tested first and the extra check sees only text that passed.
 */
#include "master/filtered_field.h"

#include <string>

#include <gtest/gtest.h>

namespace invoicedesk {
namespace {

// One row of the table below; rule is printed when the row fails, and examined is how many leading
// characters are looked at.
struct CharacterCase {
    const char* rule;
    AllowedSet set;
    std::size_t examined;
    std::string text;
    bool passes;
};

class CharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterTest, FollowsTheAllowedSet) {
    const CharacterCase& c = GetParam();
    auto refusal = checkCharacters(c.text, c.set, c.examined);
    // A refusal means failure, so its absence is compared with passes.
    EXPECT_EQ(!refusal.has_value(), c.passes) << c.rule;
    if (refusal) {
        EXPECT_EQ(refusal->text, "Invalid character");
        EXPECT_EQ(refusal->caption, "Data error");
    }
}

constexpr auto General = AllowedSet::GeneralChars;
constexpr auto Account = AllowedSet::AccountNumberChars;
constexpr auto Price = AllowedSet::PriceChars;
// For fields whose text is tested to its end, unlike the product code.
constexpr std::size_t Whole = WholeTextExamined;

// The last two rows fix the limit for a product code: in "ABCDEFGHI$" the dollar sign is character
// 10 and is refused, in "ABCDEFGHIJ$" it is character 11 and goes unseen. The bytes \xE9 and \xFA
// lie above ASCII and are negative where char is signed, so a range test must not let them
// through.
INSTANTIATE_TEST_SUITE_P(
    Sets, CharacterTest,
    ::testing::Values(
        CharacterCase{"an empty text passes", General, Whole, "", true},
        CharacterCase{"every general character passes", General, Whole,
                      " ,-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", true},
        CharacterCase{"a hyphen passes a general field", General, Whole, "Smith-Jones", true},
        CharacterCase{"a hyphen is refused in the account number", Account, Whole, "AB-12", false},
        CharacterCase{"the account number takes space , . / digits letters", Account, Whole, "A b,1./9",
                      true},
        CharacterCase{"a tab is refused", General, Whole, "a\tb", false},
        CharacterCase{"an accented letter is refused", General, Whole, "caf\xE9", false},
        CharacterCase{"the field end byte is refused", General, Whole, "a\xFA", false},
        CharacterCase{"other punctuation is refused", General, Whole, "Smith & Co", false},
        CharacterCase{"a price of digits and a point passes", Price, Whole, "12.50", true},
        CharacterCase{"two points in a row pass a price", Price, Whole, "1..5", true},
        CharacterCase{"a dollar sign is refused in a price", Price, Whole, "$5", false},
        CharacterCase{"a comma is refused in a price", Price, Whole, "5,00", false},
        CharacterCase{"a blank is refused in a price", Price, Whole, "5 00", false},
        CharacterCase{"a letter is refused in a price", Price, Whole, "5e2", false},
        CharacterCase{"an invalid tenth character of a code is refused", General, ProductCodeExamined,
                      "ABCDEFGHI$", false},
        CharacterCase{"an invalid eleventh character of a code is not looked at", General,
                      ProductCodeExamined, "ABCDEFGHIJ$", true}));

// Ten characters is the last length that passes. An empty key passes too, so this check does not
// make the field compulsory.
TEST(KeyLengthTest, RefusesMoreThanTenCharacters) {
    EXPECT_FALSE(checkInvoiceableKeyLength(""));
    EXPECT_FALSE(checkInvoiceableKeyLength("1234567890"));
    auto refusal = checkInvoiceableKeyLength("12345678901");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "At most 10 characters");
    EXPECT_EQ(refusal->caption, "Data error");
}

// As above, rule is there for the failure message.
struct TaxCase {
    const char* rule;
    std::string text;
    bool passes;
};

class TaxRateTest : public ::testing::TestWithParam<TaxCase> {};

// The text as a whole must be one number; a valid start such as the 8 of "8 percent" is not
// enough.
TEST_P(TaxRateTest, TakesOneFiniteNumber) {
    const TaxCase& c = GetParam();
    auto refusal = checkTaxRate(c.text);
    EXPECT_EQ(!refusal.has_value(), c.passes) << c.rule;
    if (refusal) {
        EXPECT_EQ(refusal->text, "The tax rate must be a number");
        EXPECT_EQ(refusal->caption, "Data error");
    }
}

// Blanks are dropped at both ends only, so "  .07 " passes but "0.08 0.02" does not, and blanks
// alone count as empty. "1e999" is well formed but beyond the largest double, about 1.8e308. An
// exponent is accepted here, though the price characters above refuse the letter.
INSTANTIATE_TEST_SUITE_P(Syntax, TaxRateTest,
                         ::testing::Values(TaxCase{"a fraction passes", "0.0825", true},
                                           TaxCase{"zero passes", "0", true},
                                           TaxCase{"surrounding blanks are dropped", "  .07 ", true},
                                           TaxCase{"an exponent passes", "8.25E-2", true},
                                           TaxCase{"an empty text is refused", "", false},
                                           TaxCase{"blanks alone are refused", "   ", false},
                                           TaxCase{"a percent rate in words is refused", "8 percent", false},
                                           TaxCase{"two numbers are refused", "0.08 0.02", false},
                                           TaxCase{"a lone point is refused", ".", false},
                                           TaxCase{"a value no double holds is refused", "1e999", false},
                                           TaxCase{"a comma decimal is refused", "0,08", false}));

TEST(FilteredFieldTest, RunsTheCharacterTestBeforeTheExtraCheck) {
    DialogField field =
        filteredField(117, AllowedSet::AccountNumberChars, WholeTextExamined, checkInvoiceableKeyLength);
    EXPECT_EQ(field.controlId, 117);
    // The field itself takes up to 50 characters, so the limit of ten comes from the extra check
    // alone.
    EXPECT_EQ(field.maxLength, 50u);
    // This text breaks both rules, with a hyphen and 13 characters, so the message shows which
    // test ran first. Without the hyphen, the 12 characters left reach the length check.
    EXPECT_EQ(field.check("AB-1234567890")->text, "Invalid character");
    EXPECT_EQ(field.check("AB1234567890")->text, "At most 10 characters");
    EXPECT_FALSE(field.check("AB12"));
}

}  // namespace
}  // namespace invoicedesk
