#pragma once

#include <cstdint>
#include <string>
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
// A typed price, quantity or shipping cost that is not one number: the box
// names the text typed.
inline std::string notAnAmountText(std::string_view typed) {
    return std::string(typed) + " is not an amount: type it with a decimal point, as in 12.50.";
}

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

// A second invoice asked for while one is being entered.
inline constexpr std::string_view InvoiceInHandText = "An invoice is being entered. Print or close it first.";
inline constexpr std::string_view InvoiceInHandCaption = "Invoice";
// No invoice number is left to give.
inline constexpr std::string_view NumbersUsedUpText =
    "The invoice numbers are used up: aa23.yyy holds 2147483647.";
inline constexpr std::string_view ArchivedNumbersUsedUpText =
    "The invoice numbers are used up: aa22.yyy holds invoice 2147483647.";

// The lock on the books.
inline constexpr std::string_view BooksLockCaption = "Invoice Desk";
inline constexpr std::string_view BooksInUseText = "These books are open in another Invoice Desk window.";
inline constexpr std::string_view UnlockableBooksText =
    "These books are in a folder that cannot be locked: open them in one Invoice Desk at a time, on one computer.";
// A data file the books hold under two names that differ only in case, one
// line per file: "These books hold both aa1.yyy and AA1.YYY: keep one of
// them, then start again." (three names or more: without "both").
inline constexpr std::string_view NamedTwiceStart = "These books hold ";
inline constexpr std::string_view NamedTwiceBoth = "both ";
inline constexpr std::string_view NamedTwiceEnd = ": keep one of them, then start again.";

// The note after the About box of the first start on new books (app/new_books_note.h).
inline constexpr std::string_view NewBooksCaption = "Invoice Desk";

// A copies answer that prints nothing; a report stopped before its end.
inline constexpr std::string_view NothingPrintedText =
    "Nothing was printed: give a whole number of copies from 1 to 32767.";
inline constexpr std::string_view ReportStoppedText = "The report was stopped; the archive was not cleared.";

// A print of copies stopped by the user: how many were printed. Every copy
// of the invoice window is also an archive record; a reprint writes none.
inline std::string stoppedPrintText(int printed, int asked, std::int32_t invoiceNumber) {
    return "Printed " + std::to_string(printed) + " of " + std::to_string(asked) + " copies of invoice " +
           std::to_string(invoiceNumber) + "; each printed copy is archived.";
}
inline std::string stoppedReprintText(int printed, int asked, std::int32_t invoiceNumber) {
    return "Printed " + std::to_string(printed) + " of " + std::to_string(asked) + " copies of invoice " +
           std::to_string(invoiceNumber) + ".";
}

// The title of a box that has no caption of its own. The application's
// display name is left unset: Qt would append it to every window title.
inline constexpr std::string_view UntitledBoxCaption = "Invoice Desk";

}  // namespace invoicedesk
