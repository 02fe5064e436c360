#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/message_texts.h"
#include "ui/ui.h"

namespace invoicedesk {

// The characters a master-data entry field may hold. Nothing outside these
// ranges passes: no accented letters, no tab, no other punctuation, and so
// none of the mark bytes that structure the data files.
enum class AllowedSet {
    GeneralChars,        // space , - . / 0-9 A-Z a-z
    AccountNumberChars,  // GeneralChars without "-"
    PriceChars,          // . 0-9
};

bool isAllowed(AllowedSet set, unsigned char c);

// How many leading characters the check looks at.
inline constexpr std::size_t WholeTextExamined = 255;
inline constexpr std::size_t ProductCodeExamined = 10;

// Every entry field takes at most this many characters.
inline constexpr std::size_t FilteredFieldLimit = 50;

// Invoicing takes at most 10 characters of an account number or a product
// code, so longer ones could be stored but never invoiced.
inline constexpr std::size_t InvoiceableKeyLength = 10;

// A further test of a field's whole text, run after the character test passed.
using ExtraCheck = std::function<std::optional<FieldRefusal>(std::string_view text)>;

// The character test: the first `examinedLength` characters of `text` must all
// be in `set` (an empty text passes). A failure is the "Invalid character" box
// under the caption "Data error".
std::optional<FieldRefusal> checkCharacters(std::string_view text, AllowedSet set,
                                            std::size_t examinedLength);

// Refuses a text of more than 10 characters ("At most 10 characters").
std::optional<FieldRefusal> checkInvoiceableKeyLength(std::string_view text);

// Refuses a tax text that, without leading and trailing blanks, is not one
// finite number by the number syntax ("The tax rate must be a number").
std::optional<FieldRefusal> checkTaxRate(std::string_view text);

// Refuses a unit price that is not one number by the number syntax ("", ".",
// "1..2"): such a price would end the program whenever the product is chosen
// on an invoice ("The unit price must be a number").
std::optional<FieldRefusal> checkUnitPrice(std::string_view text);

// The dialog field `controlId` with the 50-character limit whose check is the
// character test followed by `extra` (when given).
DialogField filteredField(int controlId, AllowedSet set, std::size_t examinedLength = WholeTextExamined,
                          ExtraCheck extra = {});

}  // namespace invoicedesk
