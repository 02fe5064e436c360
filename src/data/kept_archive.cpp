/*
 * Caches what was learned from the archive, valid for one state of it: present or not, and its
 * size. takeArchive sets that state and comes first, since findMet, keepHighest and appended
 * ignore their input until it has. Searches then fill the record list through findMet, recordStart
 * answers from it, and appended carries list, highest number and size forward together.
 */
#include "data/kept_archive.h"

#include <algorithm>
#include <limits>

#include "data/marks.h"

namespace invoicedesk {

namespace {

// Every record begins with CR LF before its RecordMark.
constexpr std::size_t LineEndBeforeRecordMark = 2;

}  // namespace

void KeptArchive::takeArchive(bool present, std::size_t size) {
    if (known_ && present == present_ && size == size_) return;
    clear();
    known_ = true;
    present_ = present;
    size_ = size;
}

std::optional<std::optional<std::int32_t>> KeptArchive::highest() const {
    return known_ ? highest_ : std::nullopt;
}

void KeptArchive::keepHighest(std::optional<std::int32_t> highest) {
    if (known_) highest_ = highest;
}

std::optional<std::size_t> KeptArchive::recordStart(double wantedNumber) const {
    // The reader compares the header's 32-bit number taken as a double: only
    // a double that is one of them can be equal.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Written as a negation so that NaN fails too; the cast below is undefined for values out of
    // range.
    if (!(wantedNumber >= lowest && wantedNumber <= highest)) return std::nullopt;
    const auto number = static_cast<std::int32_t>(wantedNumber);
    // 7.5 is cut to 7, which differs, so it matches no record.
    if (static_cast<double>(number) != wantedNumber) return std::nullopt;
    const auto found = std::find_if(findRecords_.begin(), findRecords_.end(),
                                    [number](const KeptRecord& record) { return record.number == number; });
    if (found == findRecords_.end()) return std::nullopt;
    return found->start;
}

void KeptArchive::findMet(std::int32_t number, std::size_t start, std::size_t goesOnAt) {
    if (!known_ || findReadToEnd_) return;
    // Keeps the starts strictly ascending, without duplicates.
    if (!findRecords_.empty() && start <= findRecords_.back().start) return;
    findRecords_.push_back(KeptRecord{number, start});
    findGoesOnAt_ = goesOnAt;
}

void KeptArchive::appended(std::int32_t number, std::string_view bytes) {
    if (!known_ || !present_) return;
    if (findReadToEnd_) {
        if (bytes.find(static_cast<char>(EndOfFileByte)) == std::string_view::npos) {
            // size_ is still the old size here: after 1000 bytes the mark lies at 1002.
            findRecords_.push_back(KeptRecord{number, size_ + LineEndBeforeRecordMark});
        } else {
            forgetFindReading();
        }
    }
    size_ += bytes.size();
    // An unread highest stays unknown; a read one that found no number takes this one.
    if (highest_ && (!*highest_ || number > **highest_)) *highest_ = number;
}

void KeptArchive::clear() {
    known_ = false;
    highest_.reset();
    forgetFindReading();
}

void KeptArchive::forgetFindReading() {
    findRecords_.clear();
    findGoesOnAt_ = 0;
    findReadToEnd_ = false;
}

}  // namespace invoicedesk
