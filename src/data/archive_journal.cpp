/*
 * Keeps a one-line journal beside the archive while a record is appended, and uses it afterwards
 * to tell a whole record from one cut short. The line holds the archive's length before the
 * append, the record's length and its checksum. writeArchiveJournal must finish before the first
 * byte of the record is written. mendArchiveByJournal measures the archive against a leftover
 * journal, then keeps the tail, or copies the archive and cuts it. The journal goes last, so a
 * mend that stops halfway can be run again. Failures come back as StagingError values.
 */
#include "data/archive_journal.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/attribute_protocol.h"
#include "data/backup_copy.h"
#include "data/data_files.h"

namespace invoicedesk {
namespace {

constexpr std::string_view JournalTag = "AA22JNL";
constexpr char JournalLineEnd = '\n';
// A journal line is short; a longer file is no journal of ours.
constexpr std::size_t LongestJournal = 80;
constexpr std::size_t ReadChunk = 1 << 16;
constexpr std::uint32_t CrcPolynomial = 0xEDB88320u;

// Each entry is its index taken through eight one-bit steps, which lets recordChecksum handle a
// whole byte with one lookup. Index 128 shifts down to 1 in seven steps, and the eighth turns that
// 1 into CrcPolynomial itself, so table[128] is 0xEDB88320.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < table.size(); ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? CrcPolynomial ^ (value >> 1) : value >> 1;
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CrcTable = crcTable();

StagingError failed(int error, std::string operation) { return StagingError{error, std::move(operation)}; }

// Reads the small file `name` whole (at most `limit` bytes and one more);
// `missing` says the open found no such file.
int readSmallFile(FileSystem& fileSystem, const std::string& name, std::size_t limit, std::string& text,
                  bool& missing) {
    FileHandle handle;
    const int openError = fileSystem.openRead(name, handle);
    missing = openError == ENOENT;
    if (openError != 0) return openError;
    // The longest line encodeArchiveJournal can write is 61 bytes: the 7-byte tag, three blanks,
    // 20, 20 and 10 digits, and the line end. LongestJournal leaves room above that.
    char buffer[LongestJournal + 1];
    std::size_t got = 0;
    do {
        if (const int error = fileSystem.read(handle.id(), buffer, sizeof buffer, got)) return error;
        text.append(buffer, got);
    } while (got > 0 && text.size() <= limit);
    return handle.close();
}

// Reads the bytes of the open file from `from` to its end (`size`), passing
// over those before `from` (the seam reads in order only).
StagingError readTail(FileSystem& fileSystem, int handle, std::size_t from, std::size_t size,
                      const std::string& name, std::string& tail) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(ReadChunk);
    std::size_t position = 0;
    while (position < size) {
        std::size_t got = 0;
        if (const int error =
                fileSystem.read(handle, buffer.get(), std::min(ReadChunk, size - position), got))
            return failed(error, "read " + name);
        // Without this check a file that shrank after it was measured would keep the loop going
        // for ever, as position would no longer move.
        if (got == 0) return failed(EIO, "read " + name + ": the file ended early");
        if (position + got > from) {
            // With from 100000 and size 100200, a full first read ends at 65536 and adds nothing.
            // The second starts there, skips 34464 bytes and adds the last 200.
            const std::size_t skip = position >= from ? 0 : from - position;
            tail.append(buffer.get() + skip, got - skip);
        }
        position += got;
    }
    return {};
}

// Cuts the archive back to `length` bytes under the attribute protocol.
StagingError cutArchive(FileSystem& fileSystem, std::size_t length) {
    const std::string name(ArchiveFileName);
    if (const int error = fileSystem.setAttributes(name, AttributesWhileWritten))
        return failed(error, "set attributes of " + name);
    FileHandle archive;
    if (const int error = fileSystem.openWrite(name, WriteMode::Append, archive))
        return failed(error, "open " + name);
    if (const int error = fileSystem.truncate(archive.id(), length))
        return failed(error, "cut " + name + " back to " + std::to_string(length) + " bytes");
    // The cut has to be on disk before the caller removes the journal, which is the only note of
    // where to cut.
    if (const int error = fileSystem.sync(archive.id())) return failed(error, "sync " + name);
    if (const int error = archive.close()) return failed(error, "close " + name);
    if (const int error = fileSystem.setAttributes(name, AttributesBetweenUses))
        return failed(error, "set attributes of " + name);
    return {};
}

const char* mendText(JournalMend mend) {
    switch (mend) {
        case JournalMend::NoJournal:
            return nullptr;
        case JournalMend::Unreadable:
            return "a journal cut short before its append began was removed";
        case JournalMend::NothingAfter:
            return "the last print's append had not begun; its journal was removed";
        case JournalMend::TailKept:
            return "the last print's record was found whole and kept";
        case JournalMend::TailCut:
            return "the last print's record was cut short: the archive was cut back to the records before it";
        case JournalMend::ArchiveShorter:
            return "the archive is shorter than its journal says: it was left as it is";
        case JournalMend::ArchiveMissing:
            return "there is no archive to mend by its journal: the journal is left";
    }
    return nullptr;
}

}  // namespace

std::uint32_t recordChecksum(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = CrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string encodeArchiveJournal(const ArchiveJournal& journal) {
    std::string text(JournalTag);
    for (const std::uint64_t number :
         {journal.archiveLength, journal.recordLength, static_cast<std::uint64_t>(journal.checksum)})
        text.append(" ").append(std::to_string(number));
    text += JournalLineEnd;
    return text;
}

// Accepts only the exact form encodeArchiveJournal writes, such as "AA22JNL 1000 200 12345" and a
// line end. The line end is written last, so a line cut short fails the first test. A doubled
// blank, a sign, a number too large for 64 bits or text after the third number gives nullopt too.
std::optional<ArchiveJournal> parseArchiveJournal(std::string_view text) {
    if (!text.starts_with(JournalTag) || !text.ends_with(JournalLineEnd)) return std::nullopt;
    const char* at = text.data() + JournalTag.size();
    const char* end = text.data() + text.size() - 1;
    std::uint64_t numbers[3] = {};
    for (std::uint64_t& number : numbers) {
        if (at == end || *at != ' ') return std::nullopt;
        const auto [next, error] = std::from_chars(at + 1, end, number);
        if (error != std::errc{} || next == at + 1) return std::nullopt;
        at = next;
    }
    // The third number must fit 32 bits, or the cast below would drop its high bits and yield
    // another checksum.
    if (at != end || numbers[2] > 0xFFFFFFFFu) return std::nullopt;
    return ArchiveJournal{numbers[0], numbers[1], static_cast<std::uint32_t>(numbers[2])};
}

// A journal already there fails the create with EEXIST, which appendUnderJournal answers by
// mending and trying once more; that journal is not removed here. A failed write, sync or close
// takes the new file away again. After a failed directory sync it stays, and the next mend finds
// nothing appended.
StagingError writeArchiveJournal(FileSystem& fileSystem, const ArchiveJournal& journal) {
    const std::string name(ArchiveJournalName);
    const std::string text = encodeArchiveJournal(journal);
    FileHandle handle;
    if (const int error = fileSystem.createNew(name, handle)) return failed(error, "create " + name);
    StagingError result;
    if (const int error = fileSystem.write(handle.id(), text.data(), text.size())) {
        result = failed(error, "write " + name);
    } else if (const int syncError = fileSystem.sync(handle.id())) {
        result = failed(syncError, "sync " + name);
    } else if (const int closeError = handle.close()) {
        result = failed(closeError, "close " + name);
    }
    if (result) {
        handle.close();
        fileSystem.remove(name);
        return result;
    }
    // The journal's name must be on disk before the record is.
    if (const int error = fileSystem.syncDirectory()) return failed(error, "sync directory");
    return {};
}

StagingError removeArchiveJournal(FileSystem& fileSystem) {
    const std::string name(ArchiveJournalName);
    if (const int error = fileSystem.remove(name)) return failed(error, "remove " + name);
    // Gone for good before the next append makes a journal of its own: a
    // removal a crash undid would judge that append by this one's lengths.
    if (const int syncError = fileSystem.syncDirectory()) return failed(syncError, "sync directory");
    return {};
}

// Only reads, and mends nothing. A missing journal, one that cannot be read and one that does not
// parse all give nullopt.
std::optional<std::uint64_t> journaledArchiveLength(FileSystem& fileSystem) {
    std::string text;
    bool missing = false;
    if (readSmallFile(fileSystem, std::string(ArchiveJournalName), LongestJournal, text, missing) != 0)
        return std::nullopt;
    const std::optional<ArchiveJournal> journal = parseArchiveJournal(text);
    if (!journal) return std::nullopt;
    return journal->archiveLength;
}

StagingError mendArchiveByJournal(FileSystem& fileSystem, const LocalTime& at, JournalMend& mend,
                                  std::string& backup) {
    mend = JournalMend::NoJournal;
    const std::string journalName(ArchiveJournalName);
    const std::string name(ArchiveFileName);
    std::string text;
    bool missing = false;
    if (const int error = readSmallFile(fileSystem, journalName, LongestJournal, text, missing)) {
        if (missing) return {};
        return failed(error, "read " + journalName);
    }
    const std::optional<ArchiveJournal> journal = parseArchiveJournal(text);
    // The append starts only after the journal is written and synced, so a line that does not
    // parse means no byte of its record reached the archive. Dropping the journal is enough.
    if (!journal) {
        mend = JournalMend::Unreadable;
        return removeArchiveJournal(fileSystem);
    }
    FileHandle archive;
    if (const int error = fileSystem.openRead(name, archive)) {
        if (error != ENOENT) return failed(error, "open " + name);
        // Nothing to judge the journal by: it stays until there is.
        mend = JournalMend::ArchiveMissing;
        return {};
    }
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(archive.id(), size)) return failed(error, "size of " + name);
    const std::size_t length = journal->archiveLength;
    // With a journaled length of 1000, a size of 1000 means the append never began and 900 means
    // the archive is shorter. Past this point size exceeds length, so the subtraction below cannot
    // wrap.
    if (size <= length) {
        mend = size == length ? JournalMend::NothingAfter : JournalMend::ArchiveShorter;
        return removeArchiveJournal(fileSystem);
    }
    // The length is compared first, so a tail of the wrong size is not read. For length 1000 and
    // record 200, an archive of 1150 is cut back to 1000, while one of 1200 still has to match the
    // checksum.
    bool whole = size - length == journal->recordLength;
    if (whole) {
        std::string tail;
        if (const StagingError failure = readTail(fileSystem, archive.id(), length, size, name, tail))
            return failure;
        whole = recordChecksum(tail) == journal->checksum;
    }
    if (const int error = archive.close()) return failed(error, "close " + name);
    if (whole) {
        mend = JournalMend::TailKept;
        return removeArchiveJournal(fileSystem);
    }
    // The copy comes before the cut because the cut destroys the tail. If either fails, the
    // journal stays for another try. If the run ends between the cut and the journal's removal,
    // the next mend finds size equal to length and just removes the journal.
    if (const StagingError failure = copyToBackup(fileSystem, name, at, backup)) return failure;
    if (const StagingError failure = cutArchive(fileSystem, length)) return failure;
    mend = JournalMend::TailCut;
    return removeArchiveJournal(fileSystem);
}

// A failed mend is reported and not thrown, so the program can go on starting. The journal is
// tried again by mendBeforeAppend, where a failure does stop the print.
void mendArchiveAtStart(FileSystem& fileSystem, const Clock& clock) {
    JournalMend mend = JournalMend::NoJournal;
    std::string backup;
    if (const StagingError failure = mendArchiveByJournal(fileSystem, clock.now(), mend, backup)) {
        std::fprintf(stderr, "cannot mend %s by %s (left for the next print): %s: %s\n",
                     ArchiveFileName.data(), ArchiveJournalName.data(), failure.operation.c_str(),
                     std::strerror(failure.error));
        return;
    }
    // No text means there was no journal, and nothing is printed. backup is filled only on the
    // path that cuts the tail, so the other outcomes print without naming a copy.
    if (const char* text = mendText(mend)) {
        std::fprintf(stderr, "%s: %s%s%s\n", ArchiveFileName.data(), text,
                     backup.empty() ? "" : " after a copy to ", backup.c_str());
    }
}

}  // namespace invoicedesk
