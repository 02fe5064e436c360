#include "master/books_lock.h"

#include <cerrno>

#include "data/staging_cleanup.h"

namespace invoicedesk {

bool lockBooks(Ui& ui, FileSystem& fileSystem) {
    const int error = fileSystem.lockDirectory();
    if (error == 0) {
        // Held, so no other run is writing a staging file of its own now.
        removeLeftStagingFiles(fileSystem);
        return true;
    }
    // Two programs on one set of books would stage and number over each other.
    if (error == EWOULDBLOCK) {
        ui.messageBox(BooksInUseText, BooksLockCaption, MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    ui.messageBox(UnlockableBooksText, BooksLockCaption, MessageIcon::Information, MessageButtons::Ok);
    return true;
}

}  // namespace invoicedesk
