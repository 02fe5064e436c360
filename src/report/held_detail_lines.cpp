/*
 * Packs the detail lines of an account into tagged byte entries and turns them into report lines
 * when they are written out. startRecord only notes the invoice number; the first item after it
 * puts a record entry in front, so a record without items takes no room. Each item then follows
 * either as five short texts or as a finished line. Entries lie back to back in chunks from a
 * HeldLinesPool, which owns the memory and must outlive the lines held in it. writeTo walks the
 * chunks in order and tells the entries apart by their first byte.
 */
#include "report/held_detail_lines.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "data/large_pages.h"
#include "data/numbers.h"
#include "report/amount_text.h"
#include "report/short_detail_line.h"

namespace invoicedesk {

namespace {

// What an entry starts with: a record's invoice number, a line held laid
// out, or else the length of a held item's quantity (at most 16).
constexpr unsigned char RecordTag = 0xFE;
constexpr unsigned char LaidOutTag = 0xFF;
constexpr std::size_t NumberBytes = sizeof(std::int32_t);
constexpr std::size_t SizeBytes = sizeof(std::uint32_t);

// A held item: the lengths of its five texts, then the texts.
constexpr std::size_t LengthBytes = 5;
// The most an item can take, reserved before its real lengths are added up.
constexpr std::size_t HeldItemMost = LengthBytes + 3 * ShortNumberText + 2 * ShortFieldText;

// Texts are moved in whole words, up to a field word past the last one
// written; the same word is read past the last one when they are laid out.
constexpr std::size_t Spill = ShortFieldText;

// Chunks grow with the account's lines, so that an account with few lines
// takes little room and one with many few chunks.
constexpr std::size_t FirstChunk = 512;
constexpr std::size_t LargestChunk = 64 * 1024;

constexpr int QuantityDecimals = 0;
constexpr int AmountDecimals = 2;

}  // namespace

HeldLinesPool::~HeldLinesPool() {
    for (const Slab& slab : slabs_) {
        // Must be the same test as in take: memory from the aligned operator new has to go back
        // through the aligned delete.
        if (slab.size >= LargePageSize) {
            ::operator delete(slab.bytes, std::align_val_t{LargePageSize});
        } else {
            ::operator delete(slab.bytes);
        }
    }
}

// Hands out bytes from the front of the newest slab. When a request does not fit, the rest of that
// slab stays unused until the destructor frees it. The result has no particular alignment, which
// is why numbers are moved with memcpy.
char* HeldLinesPool::take(std::size_t size) {
    if (size > left_) {
        // Doubling from a small first slab: a small report takes little.
        constexpr std::size_t FirstSlab = 64 * 1024;
        std::size_t slabSize = slabs_.empty() ? FirstSlab : std::min(LargePageSize, slabs_.back().size * 2);
        while (slabSize < size) slabSize *= 2;
        char* bytes = nullptr;
        if (slabSize >= LargePageSize) {
            bytes = static_cast<char*>(::operator new(slabSize, std::align_val_t{LargePageSize}));
            adviseLargePages(bytes, slabSize);
        } else {
            bytes = static_cast<char*>(::operator new(slabSize));
        }
        slabs_.push_back({bytes, slabSize});
        next_ = bytes;
        left_ = slabSize;
    }
    char* taken = next_;
    next_ += size;
    left_ -= size;
    return taken;
}

void HeldDetailLines::startRecord(std::int32_t invoiceNumber) {
    invoiceNumber_ = invoiceNumber;
    recordHeld_ = false;
}

void HeldDetailLines::startChunk(std::size_t count) {
    std::size_t size = FirstChunk;
    if (!chunks_.empty()) {
        Chunk& last = chunks_.back();
        // Only tail_ knows how far the old chunk is filled, so this is saved before tail_ moves to
        // the new one.
        last.used = static_cast<std::size_t>(tail_ - last.bytes);
        size = std::min(LargestChunk, last.size * 2);
    }
    // Sizes run 512, 1024, 2048 and so on up to 65536, but a larger entry gets a chunk of its own
    // size. An entry therefore never spans two chunks, which writeTo relies on.
    size = std::max(size, count + Spill);
    chunks_.push_back({pool_->take(size), 0, size});
    tail_ = chunks_.back().bytes;
    // Stopping short of the chunk's end keeps whole-word writes and reads past the last entry
    // inside the chunk.
    limit_ = tail_ + size - Spill;
}

void HeldDetailLines::holdRecordStart() {
    char* to = room(1 + NumberBytes);
    to[0] = static_cast<char>(RecordTag);
    std::memcpy(to + 1, &invoiceNumber_, NumberBytes);
    tail_ += 1 + NumberBytes;
    recordHeld_ = true;
}

void HeldDetailLines::addItem(const ArchiveItemText& item, const char* readableEnd) {
    if (!recordHeld_) holdRecordStart();
    // The texts can be held as they are only if formatting their numbers again would change
    // nothing. The single & evaluates all the tests, without short circuit.
    const bool formatted =
        item.commonForm ? isFormattedCommonNumber(item.quantity, QuantityDecimals) &
                              isFormattedCommonNumber(item.unitPrice, AmountDecimals) &
                              isFormattedCommonNumber(item.lineAmount, AmountDecimals)
                        : isFormattedNumberText(item.quantity, QuantityDecimals) &
                              isFormattedNumberText(item.unitPrice, AmountDecimals) &
                              isFormattedNumberText(item.lineAmount, AmountDecimals);
    const bool asStored = formatted & fitsShortDetailLine(item, readableEnd);
    if (!asStored) {
        holdLaidOut(item);
        return;
    }
    char* const first = room(HeldItemMost);
    first[0] = static_cast<char>(item.quantity.size());
    first[1] = static_cast<char>(item.productCode.size());
    first[2] = static_cast<char>(item.description.size());
    first[3] = static_cast<char>(item.unitPrice.size());
    first[4] = static_cast<char>(item.lineAmount.size());
    char* to = first + LengthBytes;
    // Each word may run past its text, and the next one overwrites the excess, so the texts must
    // be put in ascending order. The tail advances by the real lengths: texts of 1, 4, 10, 4 and 5
    // bytes take 29 with their lengths.
    to = short_line::putWord<ShortNumberText>(to, item.quantity);
    to = short_line::putWord<ShortFieldText>(to, item.productCode);
    to = short_line::putWord<ShortFieldText>(to, item.description);
    to = short_line::putWord<ShortNumberText>(to, item.unitPrice);
    to = short_line::putWord<ShortNumberText>(to, item.lineAmount);
    tail_ = to;
}

void HeldDetailLines::holdLaidOut(const ArchiveItemText& item) {
    DetailBuffer line;
    // The line already contains the invoice number, so writeTo copies it without the record's
    // start.
    appendDetailLine(line, formatInteger(invoiceNumber_), item);
    const std::string_view bytes = line.bytes();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // Tag and size add five bytes, so a line of 75 takes 80.
    char* to = room(1 + SizeBytes + bytes.size());
    to[0] = static_cast<char>(LaidOutTag);
    std::memcpy(to + 1, &size, SizeBytes);
    std::memcpy(to + 1 + SizeBytes, bytes.data(), bytes.size());
    tail_ += 1 + SizeBytes + bytes.size();
}

void HeldDetailLines::writeTo(DetailBuffer& out) const {
    // Kept outside the chunk loop, because a record's items may continue in the next chunk without
    // a new record entry.
    DetailLineStart start(0);
    for (const Chunk& chunk : chunks_) {
        const char* at = chunk.bytes;
        // The last chunk's used is not up to date while it is being filled; tail_ marks its end.
        const char* const end = &chunk == &chunks_.back() ? tail_ : at + chunk.used;
        while (at < end) {
            // Where char is signed, the tags would read as negative numbers and match neither
            // constant.
            const auto tag = static_cast<unsigned char>(at[0]);
            if (tag == RecordTag) {
                std::int32_t invoiceNumber = 0;
                std::memcpy(&invoiceNumber, at + 1, NumberBytes);
                start = DetailLineStart(invoiceNumber);
                at += 1 + NumberBytes;
            } else if (tag == LaidOutTag) {
                std::uint32_t size = 0;
                std::memcpy(&size, at + 1, SizeBytes);
                std::memcpy(out.room(size), at + 1 + SizeBytes, size);
                out.advance(size);
                at += 1 + SizeBytes + size;
            } else {
                ArchiveItemText item;
                const char* text = at + LengthBytes;
                const auto take = [&text](std::string_view& view, unsigned char length) {
                    view = std::string_view(text, length);
                    text += length;
                };
                // In this kind of entry the tag byte is itself the quantity's length.
                take(item.quantity, tag);
                take(item.productCode, static_cast<unsigned char>(at[1]));
                take(item.description, static_cast<unsigned char>(at[2]));
                take(item.unitPrice, static_cast<unsigned char>(at[3]));
                take(item.lineAmount, static_cast<unsigned char>(at[4]));
                appendShortDetailLine(out, start, item);
                // The five lengths have moved text to the first byte of the next entry.
                at = text;
            }
        }
    }
}

}  // namespace invoicedesk
