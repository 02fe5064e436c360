/*
 * Builds dialog fields whose check returns a refusal to show, or nullopt to accept the text. The
 * character test runs first on the leading part of the text, and only if it passes does the
 * optional extra check see the whole text. Refusals are made by dataError, so they share one
 * caption and differ in their message.
 */
#include "master/filtered_field.h"

#include <string>
#include <utility>

#include "data/numbers.h"

namespace invoicedesk {

namespace {

constexpr unsigned char Blank = ' ';

// Plain range tests do not depend on the locale, so a byte such as 0xE9 is never a letter.
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

FieldRefusal dataError(std::string_view text) {
    return FieldRefusal{std::string(text), std::string(DataErrorCaption)};
}

}  // namespace

bool isAllowed(AllowedSet set, unsigned char c) {
    switch (set) {
        case AllowedSet::GeneralChars:
            return c == Blank || c == ',' || c == '-' || c == '.' || c == '/' || isDigit(c) || isLetter(c);
        case AllowedSet::AccountNumberChars:
            return c == Blank || c == ',' || c == '.' || c == '/' || isDigit(c) || isLetter(c);
        case AllowedSet::PriceChars:
            return c == '.' || isDigit(c);
    }
    // Reached only for a value that is none of the enumerators, which then allows nothing.
    return false;
}

std::optional<FieldRefusal> checkCharacters(std::string_view text, AllowedSet set,
                                            std::size_t examinedLength) {
    // substr clamps to the text's end. With 10 examined, the last two of 12 characters go untested
    // here.
    std::string_view examined = text.substr(0, examinedLength);
    for (char c : examined) {
        if (!isAllowed(set, static_cast<unsigned char>(c))) return dataError(InvalidCharacterText);
    }
    return std::nullopt;
}

std::optional<FieldRefusal> checkInvoiceableKeyLength(std::string_view text) {
    if (text.size() > InvoiceableKeyLength) return dataError(TooLongKeyText);
    return std::nullopt;
}

std::optional<FieldRefusal> checkTaxRate(std::string_view text) {
    // Blanks inside the text remain. For "  7.5 " first is 2 and last is 4, so the three
    // characters "7.5" are parsed.
    std::size_t first = text.find_first_not_of(static_cast<char>(Blank));
    std::size_t last = text.find_last_not_of(static_cast<char>(Blank));
    // An empty or all-blank text is refused too: the rate would be read from
    // the comment line.
    if (first == std::string_view::npos || !parseNumber(text.substr(first, last - first + 1))) {
        return dataError(TaxNotNumberText);
    }
    return std::nullopt;
}

std::optional<FieldRefusal> checkUnitPrice(std::string_view text) {
    if (!parseNumber(text)) return dataError(PriceNotNumberText);
    return std::nullopt;
}

DialogField filteredField(int controlId, AllowedSet set, std::size_t examinedLength, ExtraCheck extra) {
    DialogField field;
    field.controlId = controlId;
    field.maxLength = FilteredFieldLimit;
    // Everything is captured by value, since the check runs after this function has returned.
    field.check = [set, examinedLength,
                   extra = std::move(extra)](std::string_view text) -> std::optional<FieldRefusal> {
        if (auto refusal = checkCharacters(text, set, examinedLength)) return refusal;
        // A default-constructed ExtraCheck tests false, and calling it would throw.
        if (extra) return extra(text);
        return std::nullopt;
    };
    return field;
}

}  // namespace invoicedesk
