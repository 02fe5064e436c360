#include "master/books_lock.h"

#include <cerrno>

namespace invoicedesk {

bool lockBooks(Ui& ui, FileSystem& fileSystem) {
    const int error = fileSystem.lockDirectory();
    if (error == 0) return true;
    // Two programs on one set of books would stage and number over each other.
    if (error == EWOULDBLOCK) {
        ui.messageBox(BooksInUseText, BooksLockCaption, MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    ui.messageBox(UnlockableBooksText, BooksLockCaption, MessageIcon::Information, MessageButtons::Ok);
    return true;
}

}  // namespace invoicedesk
