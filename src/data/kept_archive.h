#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <deque>

namespace invoicedesk {

// What this run has read of the archive and keeps, for the archive as the
// run last left it (whether there is one, its size):
//   - the highest invoice number of its header lines 1, for the numbering of
//     the next invoice;
//   - where Find's reading (ArchiveReader::nextRecord from the start of the
//     file) met each record, by invoice number, up to the place where that
//     reading stopped: it found what it looked for, reached the end of the
//     file (or a byte 26), or failed on a damaged header line 1, which a
//     reading that goes on from the kept place meets again.
// The program holds the books' lock, so only this run changes the archive:
// its appends add to what is kept, a reset or a rewrite clears it, and an
// archive whose size is not the one kept is read again. (The file-system
// seam tells no change time: the size alone is compared.)
class KeptArchive {
public:
    // The archive as it is now. What is kept belongs to another state of it
    // where `present` or `size` differ: it is forgotten, and the archive
    // taken as read nowhere.
    void takeArchive(bool present, std::size_t size);

    // The highest number kept (nothing inside: no record carries one);
    // nothing where the numbering has not read this archive.
    std::optional<std::optional<std::int32_t>> highest() const;
    // What a whole reading of the numbering gave.
    void keepHighest(std::optional<std::int32_t> highest);

    // Where the first record that Find's reading met with an invoice number
    // equal to `wantedNumber` (as a number) begins: its RecordMark.
    std::optional<std::size_t> recordStart(double wantedNumber) const;
    // Find's reading has read the whole file: a number not kept is not there.
    bool findReadToEnd() const { return findReadToEnd_; }
    // Where Find's reading goes on: after header line 1 of the last record
    // it met (0: from the start).
    std::size_t findGoesOnAt() const { return findGoesOnAt_; }
    // Find's reading met a record with `number` at `start`; it goes on at
    // `goesOnAt`. (A reading goes on after the last record kept: one that
    // lies before it is not kept again.)
    void findMet(std::int32_t number, std::size_t start, std::size_t goesOnAt);
    // Find's reading reached the end of the file.
    void findReachedEnd() { findReadToEnd_ = true; }

    // The record `bytes` with `number` appended at the archive's end. Find's
    // reading, where it had read to the end, meets it there; a record holding
    // a byte 26 ends that reading inside it, which is read again.
    void appended(std::int32_t number, std::string_view bytes);
    // The archive was emptied or rewritten: read it again.
    void clear();

private:
    struct KeptRecord {
        std::int32_t number = 0;
        std::size_t start = 0;
    };
    // The most a record may take (the memory the run may spend on them).
    static_assert(sizeof(KeptRecord) <= 16);
    void forgetFindReading();

    bool known_ = false;
    bool present_ = false;
    std::size_t size_ = 0;
    std::optional<std::optional<std::int32_t>> highest_;
    // In file order, the number asked for looked up from the first (some
    // 0.5 ms for 250,000 records): no ordering kept beside them. A deque, not
    // a vector: growing, it never copies what it holds into fresh memory,
    // whose page faults cost the first find at 200 MB some 5 ms.
    std::deque<KeptRecord> findRecords_;
    std::size_t findGoesOnAt_ = 0;
    bool findReadToEnd_ = false;
};

}  // namespace invoicedesk
