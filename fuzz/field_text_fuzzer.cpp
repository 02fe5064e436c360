// The rules for text a user types or pastes, on any bytes: the character
// test of the master-data fields (each set, whole text and product-code
// length), the key-length, tax-rate and unit-price checks, the prompts'
// storable-text rule, and the conversion of typed numbers as the invoice
// prints them (amounts at 0 to 11 decimals, copy counts).
#include <cmath>
#include <string>
#include <string_view>

#include "data/marks.h"
#include "data/numbers.h"
#include "fuzz_harness.h"
#include "master/filtered_field.h"
#include "printing/copy_count.h"
#include "ui/prompt_text.h"

namespace {

using namespace invoicedesk;

constexpr int MostDecimals = 11;

// Restates the character rule byte by byte, as a second opinion on checkCharacters. substr stops
// at the end of a shorter text, and an empty text passes.
bool allAllowed(std::string_view text, AllowedSet set, std::size_t examined) {
    for (char c : text.substr(0, examined)) {
        if (!isAllowed(set, static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void checkFieldRules(std::string_view text) {
    for (const AllowedSet set :
         {AllowedSet::GeneralChars, AllowedSet::AccountNumberChars, AllowedSet::PriceChars}) {
        // Each set is tried with both lengths, since a byte past the examined part must not change
        // the verdict.
        for (const std::size_t examined : {WholeTextExamined, ProductCodeExamined}) {
            const bool passed = !checkCharacters(text, set, examined).has_value();
            if (passed != allAllowed(text, set, examined))
                fuzz::finding("the character test disagrees with its set");
            // After a refusal the count is 0 and nothing is looped over. After a pass only the
            // examined bytes are held to the rule, so a mark further on is no finding.
            for (char c : text.substr(0, passed ? examined : 0)) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte == FieldEnd || byte == RecordMark || byte == EndMark || byte < ' ') {
                    fuzz::finding("a field let a mark or control byte through");
                }
            }
            const DialogField field = filteredField(1, set, examined, checkUnitPrice);
            if (field.maxLength != FilteredFieldLimit) fuzz::finding("a field without its length limit");
            const bool fieldPassed = !field.check(text).has_value();
            // Checked one way only: a field that passes must satisfy both the character test and
            // the number test.
            if (fieldPassed && (!passed || !parseNumber(text)))
                fuzz::finding("a field passed what its checks refuse");
        }
    }
    // Tested in both directions: a text of exactly InvoiceableKeyLength bytes must pass, one byte
    // more must be refused.
    if (checkInvoiceableKeyLength(text).has_value() != (text.size() > InvoiceableKeyLength)) {
        fuzz::finding("the key-length check disagrees with the length");
    }
    // The result is not compared with anything; the call only has to return.
    checkTaxRate(text);
    // The check returns a value when it refuses, so an empty result means the price passed.
    if (!checkUnitPrice(text)) {
        const std::optional<double> price = parseNumber(text);
        if (!price || !std::isfinite(*price))
            fuzz::finding("a unit price passed that is not a finite number");
    }
}

void checkPromptRule(std::string_view text) {
    // Refused text is never stored, so it may hold any byte.
    if (!isStorablePromptText(text)) return;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 127 || byte == FieldEnd || byte == RecordMark || byte == EndMark) {
            fuzz::finding("a prompt would store a control or mark byte");
        }
    }
}

void checkTypedNumber(std::string_view text) {
    const NumberConversion typed = toNumber(text);
    if (!typed.isNumber && typed.value != 0) fuzz::finding("text that is no number did not give 0");
    if (!std::isfinite(typed.value)) fuzz::finding("typed text gave a number that is not finite");
    for (int decimals = 0; decimals <= MostDecimals; ++decimals) {
        const std::string amount = formatAmount(typed.value, decimals);
        if (amount.empty() || amount.find_first_not_of("-0123456789.") != std::string::npos) {
            fuzz::finding("an amount printed with bytes other than sign, digits and point");
        }
        // Only that the amount parses is checked, not its value, because rounding to few decimals
        // may change it.
        if (!parseNumber(amount)) fuzz::finding("a printed amount that does not read back as a number");
    }
    if (const std::optional<int> copies = wholeCopyCount(typed.value)) {
        // Comparing with the typed value catches a cut fraction: for 2.5 a count of 2 would be a
        // finding.
        if (*copies < 1 || *copies > MaxCopies || *copies != typed.value)
            fuzz::finding("a copy count out of range");
    }
}

}  // namespace

// These rules need no data files, so they run without runReader, and no exception is caught here,
// FileFailure included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    checkFieldRules(text);
    checkPromptRule(text);
    checkTypedNumber(text);
    return 0;
}
