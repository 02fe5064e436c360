#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

// Set to 1 by invoice-desk-launch when it has just made new books, so that
// the program says where things are after the About box of its first start.
inline constexpr const char* NewBooksEnvironmentVariable = "INVOICE_DESK_NEW_BOOKS";

// The information box after the About box when the books are new: where
// they are (`booksFolder`), that the company's details are blank, and where
// prints go until the printer setting file (`printerSettingPath`) names one.
std::string newBooksNoteText(std::string_view booksFolder, std::string_view printerSettingPath);

// The note to show at this start (empty: none), the books being the current
// directory, from the environment, which loses the variable here, so that no
// printer command the program starts sees it.
std::string takeNewBooksNote(std::string_view printerSettingPath);

}  // namespace invoicedesk
