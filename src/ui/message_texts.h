#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/limits.h"
#include "data/product_files.h"
#include "system/printer_device.h"

// Every text and caption of the program's own boxes, prompts and progress
// lines: the commands take their words from here, so a wording changes in
// one place. A text that states a rule's number or name is built from the
// rule's own constant. (The windows' labels stand with their places in the
// window layouts, the printed words in the page and report layouts.)
namespace invoicedesk {

// The caption and text of one prompt.
struct PromptWords {
    std::string_view caption;
    std::string_view text;
};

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
inline const std::string ProtectedCodeText = "You cannot delete \"" + std::string(AdHocProductCode) + "\"";

// A second invoice asked for while one is being entered.
inline constexpr std::string_view InvoiceInHandText = "An invoice is being entered. Print or close it first.";
inline constexpr std::string_view InvoiceInHandCaption = "Invoice";
// No invoice number is left to give.
inline const std::string NumbersUsedUpText =
    "The invoice numbers are used up: aa23.yyy holds " + std::to_string(HighestInvoiceNumber) + ".";
inline const std::string ArchivedNumbersUsedUpText =
    "The invoice numbers are used up: aa22.yyy holds invoice " + std::to_string(HighestInvoiceNumber) + ".";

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

// The copies prompt shared by the invoice print and the reprint, and its
// progress line ("Printing copy 3 of 10").
inline constexpr std::string_view PrintingCaption = "Printing";
inline constexpr std::string_view CopiesPromptText = "Print how many copies ?";
inline std::string printingCopyText(int copy, int copies) {
    return "Printing copy " + std::to_string(copy) + " of " + std::to_string(copies);
}

// The note after the About box of the first start on new books
// (app/new_books_note.h): where they are (`booksFolder`), that the company's
// details are blank, and where prints go until the printer setting file
// (`printerSettingPath`) names a printer.
inline constexpr std::string_view NewBooksCaption = "Invoice Desk";
inline std::string newBooksNoteText(std::string_view booksFolder, std::string_view printerSettingPath) {
    return "New books were made in " + std::string(booksFolder) +
           ". Enter your company's details with Setup. Until you choose a printer in " +
           std::string(printerSettingPath) + ", prints go to " + DefaultPrinterFileName +
           " in the books folder.";
}

// A copies answer that prints nothing; a report stopped before its end.
inline const std::string NothingPrintedText =
    "Nothing was printed: give a whole number of copies from 1 to " + std::to_string(MaxCopies) + ".";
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

// The prompts of a new invoice's header.
inline constexpr PromptWords AccountNumberPrompt{"Account Number", "Enter Account No:"};
inline constexpr PromptWords PoNumberPrompt{"PO Number", "Enter PO No:"};
inline constexpr PromptWords TermsPrompt{"Terms", "Enter the terms:"};
inline constexpr PromptWords DateOrderedPrompt{"Date Ordered", "Enter the date ordered:"};
inline constexpr PromptWords SalesmanPrompt{"Salesman", "Enter the salesman:"};

// The prompts and the question of an invoice line and of the totals.
inline constexpr PromptWords DescriptionPrompt{"DESCRIPTION", "Enter the description:"};
inline constexpr PromptWords UnitPricePrompt{"UNIT PRICE", "Enter the unit price:"};
inline constexpr std::string_view AdHocTaxableQuestion = "Is this product taxable ?";
inline constexpr PromptWords QuantityPrompt{"Quanity", "Enter the quanity:"};
inline constexpr PromptWords ShippingPrompt{"Shipping", "Enter the shipping cost:"};

// The "... Data Entered" boxes of the master dialogs: a line per field, its
// label, a tab (most of them) and the value.
inline constexpr std::string_view SetupConfirmationCaption = "Setup Data Entered";
inline constexpr std::string_view NewAccountConfirmationCaption = "New Account Data Entered";
inline constexpr std::string_view ProductConfirmationCaption = "Product Data Entered";
inline constexpr std::string_view NameLabel = "    Name:\t";
inline constexpr std::string_view PoBoxLabel = "\r\nPO Num:\t";
inline constexpr std::string_view AddressLabel = "\r\n        Add:\t";
inline constexpr std::string_view CityLabel = "\r\n        City:\t";
inline constexpr std::string_view TaxLabel = "\r\n        Tax:\t";
inline constexpr std::string_view CommentLabel = "\r\nComment: ";
inline constexpr std::string_view AccountNumberLabel = "\r\nAccount Number:\t";
inline constexpr std::string_view CodeNumberLabel = "Code Number:\t";
inline constexpr std::string_view DescriptionLabel = "\r\n     Description:\t";
inline constexpr std::string_view PriceLabel = "\r\n               Price:\t";

// The question after a new product's dialog.
inline constexpr std::string_view TaxableProductQuestion = "Is This Product Taxable ?";
inline constexpr std::string_view TaxableProductCaption = "Taxable Product";

// The delete lists' question, asked in the box's caption.
inline constexpr std::string_view DeleteCodeCaption = "Delete this code ?";
inline constexpr std::string_view DeleteAccountCaption = "Delete this account ?";

// The sales report and the reset of the archive after it.
inline constexpr std::string_view SalesReportCaption = "Sales Report";
inline std::string printingReportText(std::size_t account, std::size_t accounts) {
    return "Printing the report: account " + std::to_string(account) + " of " + std::to_string(accounts);
}
inline constexpr std::string_view ResetCaption = "Reset Procedure";
inline constexpr std::string_view AfterReportQuestion =
    "Caution: Answering yes will clear all invoices, check to make sure they have printed properly.";
inline constexpr std::string_view WithoutReportQuestion =
    "Caution: Answering yes will clear all invoices, do you really want to do this ?";
// Said after AfterReportQuestion where the report left invoices out.
inline constexpr std::string_view OneUnlistedNote =
    "1 invoice of an account no longer listed was not printed.";
inline constexpr std::string_view UnlistedNote = " invoices of accounts no longer listed were not printed.";

// A window asked for a view it has not got (a fault of the program).
inline constexpr std::string_view NoViewText = "This window has no view.";

// The title of a box that has no caption of its own. The application's
// display name is left unset: Qt would append it to every window title.
inline constexpr std::string_view UntitledBoxCaption = "Invoice Desk";

}  // namespace invoicedesk
