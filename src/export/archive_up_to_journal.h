#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "system/file_system.h"
#include "system/forwarding_file_system.h"

namespace invoicedesk {

// The books as the export reads them while a journal "aa22.jnl" is there:
// the archive ends at the journal's recorded length, so that a record whose
// append was cut short (which only the program's mend, never the export,
// may judge and cut) is not read. Every other file, and the archive where
// there is no journal that reads whole, passes through unchanged.
class ArchiveUpToJournal final : public ForwardingFileSystem {
public:
    // The journal is read once, now. `books` must outlive this object.
    explicit ArchiveUpToJournal(FileSystem& books);

    std::optional<std::size_t> limit() const { return limit_; }

    int openRead(const std::string& path, FileHandle& handle) override;
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int fileSize(int handle, std::size_t& size) override;
    int close(int handle) override;

private:
    std::optional<std::size_t> limit_;
    std::map<int, std::size_t> archiveLeft_;  // the open archives' bytes still to read
};

}  // namespace invoicedesk
