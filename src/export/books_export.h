#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "system/clock.h"
#include "system/file_system.h"

namespace invoicedesk {

// The four files of an export, written into the output folder.
inline constexpr std::string_view InvoicesCsvName = "invoices.csv";
inline constexpr std::string_view InvoiceLinesCsvName = "invoice-lines.csv";
inline constexpr std::string_view AccountsCsvName = "accounts.csv";
inline constexpr std::string_view ProductsCsvName = "products.csv";

struct ExportOptions {
    // Invoices dated outside [from, to] are left out (either end open).
    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
    bool byteOrderMark = false;
    // How messages name the books folder ("the books folder" when empty).
    std::string booksName;
    // Makes the staging files' names unique to this run (the process id).
    std::string stagingSuffix = ".part";
};

// The exit status of the program.
enum class ExportStatus {
    Complete = 0,
    // Damaged records or lines were left out and named; the rest was written.
    DamageLeftOut = 1,
    // Nothing was written: a missing file, a file that could not be read, an
    // output that could not be written (earlier outputs kept as they were).
    Failed = 2,
};

// Reads the books through `books` (the seam of the books folder; nothing is
// ever written through it) and writes the four CSV files through `out`, each
// replaced atomically once all four are complete. Warnings and damage go to
// `messages`, one line each.
ExportStatus exportBooks(FileSystem& books, FileSystem& out, const ExportOptions& options,
                         std::ostream& messages);

}  // namespace invoicedesk
