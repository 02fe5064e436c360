/*
 * Turns a one-time environment flag into the text of a start-up note, removing the flag whether or
 * not it asked for one.
 */
#include "app/new_books_note.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ui/message_texts.h"

namespace invoicedesk {

std::string takeNewBooksNote(std::string_view printerSettingPath) {
    const char* value = std::getenv(NewBooksEnvironmentVariable);
    // Compared before unsetenv, after which the pointer from getenv may no longer be valid.
    const bool newBooks = value != nullptr && std::string_view(value) == "1";
    ::unsetenv(NewBooksEnvironmentVariable);
    if (!newBooks) return {};
    std::error_code error;
    const std::filesystem::path books = std::filesystem::current_path(error);
    return newBooksNoteText(error ? std::string(".") : books.string(), printerSettingPath);
}

}  // namespace invoicedesk
