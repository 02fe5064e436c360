#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace invoicedesk {

// What this run has read of the archive and keeps: the highest invoice number
// of its header lines 1, for the numbering of the next invoice, and the size
// the archive had then. The program holds the books' lock, so only this run
// changes the archive: its appends add to what is kept, a reset or a rewrite
// clears it, and an archive whose size is not the one kept is read again.
// (The file-system seam tells no change time: the size alone is compared.)
class KeptArchive {
public:
    // The highest number kept for an archive of `size` bytes (`present`:
    // there is one); nothing where the archive must be read again.
    std::optional<std::optional<std::int32_t>> highestFor(bool present, std::size_t size) const {
        if (!known_ || present != present_ || size != size_) return std::nullopt;
        return highest_;
    }
    // What a whole reading gave.
    void read(bool present, std::size_t size, std::optional<std::int32_t> highest) {
        known_ = true;
        present_ = present;
        size_ = size;
        highest_ = highest;
    }
    // A record of `bytes` bytes with `number` appended at the archive's end.
    void appended(std::int32_t number, std::size_t bytes) {
        if (!known_ || !present_) return;
        size_ += bytes;
        if (!highest_ || number > *highest_) highest_ = number;
    }
    // The archive was emptied or rewritten: read it again.
    void clear() { known_ = false; }

private:
    bool known_ = false;
    bool present_ = false;
    std::size_t size_ = 0;
    std::optional<std::int32_t> highest_;
};

}  // namespace invoicedesk
