#pragma once

#include <string_view>

// The texts and captions of the program's own message boxes that refuse an
// entry or report that something was not found or cannot be done. Every
// check takes its words from here, so a wording changes in one place.
namespace invoicedesk {

// A typed text refused.
inline constexpr std::string_view DataErrorCaption = "Data error";
inline constexpr std::string_view InvalidCharacterText = "Invalid character";
inline constexpr std::string_view TooLongKeyText = "At most 10 characters";
inline constexpr std::string_view TaxNotNumberText = "The tax rate must be a number";
inline constexpr std::string_view PriceNotNumberText = "The unit price must be a number";
inline constexpr std::string_view AmountTooLargeText = "The amount is too large.";

// An account, a product code or an invoice number that is not on file; the
// box shows what was looked for.
inline constexpr std::string_view CannotFindCaption = "CANNOT FIND";

// An invoice that takes no more lines, or is not ready for its totals.
inline constexpr std::string_view InvoiceFullText = "Invoice is full !";
inline constexpr std::string_view InvoiceFullCaption = "FULL";
inline constexpr std::string_view NotReadyForTotalText = "Invoice not ready for totaling";
inline constexpr std::string_view TotalCaption = "TOTAL";

// The product code that stands for items without a code of their own.
inline constexpr std::string_view ProtectedCodeText = "You cannot delete \"MISC\"";

}  // namespace invoicedesk
