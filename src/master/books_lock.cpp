#include "master/books_lock.h"

#include <cerrno>
#include <string>
#include <vector>

#include "data/data_file_twins.h"
#include "system/name_case.h"

#include "data/staging_cleanup.h"

namespace invoicedesk {

bool lockBooks(Ui& ui, FileSystem& fileSystem, bool* held) {
    const int error = fileSystem.lockDirectory();
    if (held != nullptr) *held = error == 0;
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

bool checkBookNames(Ui& ui, FileSystem& fileSystem) {
    const std::vector<std::vector<std::string>> twins = dataFilesNamedTwice(fileSystem);
    if (twins.empty()) return true;
    std::string text;
    for (const std::vector<std::string>& names : twins) {
        if (!text.empty()) text.append("\n");
        text.append(NamedTwiceStart);
        if (names.size() == 2) text.append(NamedTwiceBoth);
        text.append(listOfNames(names)).append(NamedTwiceEnd);
    }
    ui.messageBox(text, BooksLockCaption, MessageIcon::Stop, MessageButtons::Ok);
    return false;
}

}  // namespace invoicedesk
