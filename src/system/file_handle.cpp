/*
 * Moves and closes handles; a number leaves its handle through release() before the owner closes
 * it.
 */
#include "system/file_handle.h"

#include "system/file_system.h"

namespace invoicedesk {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The file held so far goes back to its own owner before owner_ changes.
        close();
        owner_ = other.owner_;
        id_ = other.release();
    }
    return *this;
}

int FileHandle::close() {
    if (!isOpen()) return 0;
    return owner_->close(release());
}

}  // namespace invoicedesk
