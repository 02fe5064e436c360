#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

// Set to 1 by invoice-desk-launch when it has just made new books, so that
// the program says where things are after the About box of its first start.
inline constexpr const char* NewBooksEnvironmentVariable = "INVOICE_DESK_NEW_BOOKS";

// The note to show at this start (empty: none; its words are
// newBooksNoteText in ui/message_texts.h), the books being the current
// directory, from the environment, which loses the variable here, so that no
// printer command the program starts sees it.
std::string takeNewBooksNote(std::string_view printerSettingPath);

}  // namespace invoicedesk
