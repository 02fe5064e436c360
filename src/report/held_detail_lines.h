#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/archive_walk.h"
#include "report/sales_report_layout.h"

namespace invoicedesk {

// Where the held lines of one report take their room: slabs that grow with
// the report, the large ones backed by large pages, all given back together.
class HeldLinesPool {
public:
    HeldLinesPool() = default;
    HeldLinesPool(const HeldLinesPool&) = delete;
    HeldLinesPool& operator=(const HeldLinesPool&) = delete;
    ~HeldLinesPool();

    // `size` bytes that last as long as the pool.
    char* take(std::size_t size);

private:
    struct Slab {
        char* bytes;
        std::size_t size;
    };
    std::vector<Slab> slabs_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// The detail lines of one account of the sales report, held from the walk
// of the archive until the account is printed. An item whose texts print as
// they are stored (the common case) is held as those texts alone, some 40
// bytes against a line's 75, so that every account's lines together take
// less room than the archive; any other item is held laid out. The lines
// are laid out in full, in the order they were added, when written out.
class HeldDetailLines {
public:
    explicit HeldDetailLines(HeldLinesPool& pool) : pool_(&pool) {}

    // The invoice number of the items added next.
    void startRecord(std::int32_t invoiceNumber);
    // One item of the record, its texts as the archive walk read them; the
    // bytes after them up to `readableEnd` may be read (not kept).
    void addItem(const ArchiveItemText& item, const char* readableEnd);
    // Appends every line to `out`.
    void writeTo(DetailBuffer& out) const;

private:
    struct Chunk {
        char* bytes = nullptr;
        std::size_t used = 0;  // of the last chunk: up to tail_
        std::size_t size = 0;
    };
    // Room for `count` bytes (and a word beyond them) at the end.
    char* room(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - tail_) < count) startChunk(count);
        return tail_;
    }
    void startChunk(std::size_t count);
    void holdRecordStart();
    void holdLaidOut(const ArchiveItemText& item);

    HeldLinesPool* pool_;
    std::vector<Chunk> chunks_;
    // The end of what the last chunk holds, and where room for a word
    // beyond the held bytes still remains in it.
    char* tail_ = nullptr;
    char* limit_ = nullptr;
    std::int32_t invoiceNumber_ = 0;
    bool recordHeld_ = true;
};

}  // namespace invoicedesk
