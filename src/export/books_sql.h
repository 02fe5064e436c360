#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

inline constexpr std::string_view BooksSqlName = "books.sql";

// The text of books.sql: for sqlite3, run in the export's folder
// ("sqlite3 books.db < books.sql"), it makes the four tables with their
// column types and keys and imports the CSV files beside it into them, so
// that amounts compare and add up as numbers.
std::string booksSqlText();

}  // namespace invoicedesk
