#pragma once

#include <string_view>

#include "data/file_system.h"
#include "platform/ui.h"

namespace invoicedesk {

// Takes the lock on the books (the data directory, the current directory)
// for the whole run, before anything else is read or written; no file is
// made. Returns false when another Invoice Desk holds it: the stop box
// BooksInUseText has been shown and the program must end with
// BooksInUseExitCode, touching nothing. A folder that cannot be locked (any
// other refusal, or a network file system, where the lock would not reach
// other computers) shows the information box UnlockableBooksText once and
// the run goes on.
bool lockBooks(Ui& ui, FileSystem& fileSystem);

inline constexpr std::string_view BooksLockCaption = "Invoice Desk";
inline constexpr std::string_view BooksInUseText = "These books are open in another Invoice Desk window.";
inline constexpr std::string_view UnlockableBooksText =
    "These books are in a folder that cannot be locked: open them in one Invoice Desk at a time, on one computer.";
inline constexpr int BooksInUseExitCode = 1;

}  // namespace invoicedesk
