#pragma once

#include <string_view>

#include "system/file_system.h"
#include "ui/message_texts.h"
#include "ui/ui.h"

namespace invoicedesk {

// Takes the lock on the books (the data directory, the current directory)
// for the whole run, before anything else is read or written; no file is
// made. Returns false when another Invoice Desk holds it: the stop box
// BooksInUseText has been shown and the program must end with
// BooksInUseExitCode, touching nothing. A folder that cannot be locked (any
// other refusal, or a network file system, where the lock would not reach
// other computers) shows the information box UnlockableBooksText once and
// the run goes on. With the lock held, the staging files a run cut short
// left behind are removed first (removeLeftStagingFiles); without it they
// are left, since another run may be writing them. `held` (where given)
// says whether the lock is held: only then may the start mend an append
// another run left (mendArchiveAtStart, after checkBookNames).
bool lockBooks(Ui& ui, FileSystem& fileSystem, bool* held = nullptr);

inline constexpr int BooksInUseExitCode = 1;

// The check after the lock, before the main window: where the books hold a
// data file under two names that differ only in case (dataFilesNamedTwice),
// the stop box of NamedTwiceStart ... NamedTwiceEnd, one line per such file,
// caption BooksLockCaption, has been shown and false is returned: the
// program must end with BooksNamedTwiceExitCode, touching nothing.
bool checkBookNames(Ui& ui, FileSystem& fileSystem);

inline constexpr int BooksNamedTwiceExitCode = 1;

}  // namespace invoicedesk
