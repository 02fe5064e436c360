/*
 * Shortens the archive for its readers by keeping, for each open archive handle, the count of
 * bytes still to give. Opening starts the count, reading lowers it and closing drops it, while the
 * size query reports the same cut. Handles without a count pass straight through.
 */
#include "export/archive_up_to_journal.h"

#include <algorithm>

#include "data/archive_journal.h"
#include "data/data_files.h"
#include "system/name_case.h"

namespace invoicedesk {

ArchiveUpToJournal::ArchiveUpToJournal(FileSystem& books) : ForwardingFileSystem(books) {
    if (const std::optional<std::uint64_t> length = journaledArchiveLength(books))
        limit_ = static_cast<std::size_t>(*length);
}

int ArchiveUpToJournal::openRead(const std::string& path, FileHandle& handle) {
    const int error = ForwardingFileSystem::openRead(path, handle);
    if (error == 0 && limit_ && sameNameButCase(lastNameOf(path), ArchiveFileName))
        archiveLeft_[handle.id()] = *limit_;
    return error;
}

int ArchiveUpToJournal::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    const auto left = archiveLeft_.find(handle);
    if (left == archiveLeft_.end()) return ForwardingFileSystem::read(handle, buffer, size, got);
    got = 0;
    // With a limit of 100 and 80 bytes read, a request for 64 is cut to 20, and the next one gets
    // 0 bytes without an error, as at a file's end.
    if (left->second == 0) return 0;
    const int error = ForwardingFileSystem::read(handle, buffer, std::min(size, left->second), got);
    if (error == 0) left->second -= got;
    return error;
}

int ArchiveUpToJournal::fileSize(int handle, std::size_t& size) {
    const int error = ForwardingFileSystem::fileSize(handle, size);
    if (error == 0 && archiveLeft_.contains(handle)) size = std::min(size, *limit_);
    return error;
}

int ArchiveUpToJournal::close(int handle) {
    // Left behind, the count would also cut short another file later opened under the same handle
    // number.
    archiveLeft_.erase(handle);
    return ForwardingFileSystem::close(handle);
}

}  // namespace invoicedesk
