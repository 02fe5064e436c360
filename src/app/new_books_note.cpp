#include "app/new_books_note.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace invoicedesk {

std::string newBooksNoteText(std::string_view booksFolder, std::string_view printerSettingPath) {
    return "New books were made in " + std::string(booksFolder) +
           ". Enter your company's details with Setup. Until you choose a printer in " +
           std::string(printerSettingPath) + ", prints go to LPT1.prn in the books folder.";
}

std::string takeNewBooksNote(std::string_view printerSettingPath) {
    const char* value = std::getenv(NewBooksEnvironmentVariable);
    const bool newBooks = value != nullptr && std::string_view(value) == "1";
    ::unsetenv(NewBooksEnvironmentVariable);
    if (!newBooks) return {};
    std::error_code error;
    const std::filesystem::path books = std::filesystem::current_path(error);
    return newBooksNoteText(error ? std::string(".") : books.string(), printerSettingPath);
}

}  // namespace invoicedesk
