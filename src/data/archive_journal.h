#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/staged_replacement.h"
#include "system/clock.h"
#include "system/file_system.h"

namespace invoicedesk {

// "aa22.jnl" in the books: while a printed copy's record is appended to the
// archive, it says how long the archive was and which bytes were to follow,
// so that an append cut short (a kill, a machine that went down, a failed
// write) is found and mended. One line of text:
//   "AA22JNL" archiveLength recordLength checksum LF
// (decimal numbers after single blanks; the checksum is the CRC-32 of the
// record's bytes). A journal that does not read so was cut short while it
// was written, before any byte of the record reached the archive.
inline constexpr std::string_view ArchiveJournalName = "aa22.jnl";

struct ArchiveJournal {
    std::uint64_t archiveLength = 0;
    std::uint64_t recordLength = 0;
    std::uint32_t checksum = 0;
};

// The CRC-32 (the polynomial of zlib and PNG) of `bytes`.
std::uint32_t recordChecksum(std::string_view bytes);

std::string encodeArchiveJournal(const ArchiveJournal& journal);
// Nothing where `text` is not exactly one journal line.
std::optional<ArchiveJournal> parseArchiveJournal(std::string_view text);

// Makes the journal (exclusively, never through a link: a journal already
// there is EEXIST), writes, syncs and closes it, and syncs the folder, so
// that it is on disk before the first byte of the record is. A journal this
// leaves half made is removed.
StagingError writeArchiveJournal(FileSystem& fileSystem, const ArchiveJournal& journal);

// Removes the journal once the append it guards is whole on disk, and syncs
// the folder.
StagingError removeArchiveJournal(FileSystem& fileSystem);

// The journal's recorded archive length, where a journal is there and reads
// whole: a reader that must not see a torn tail (the export) stops there.
// Nothing when there is no journal or it does not read (nothing was
// appended under it).
std::optional<std::uint64_t> journaledArchiveLength(FileSystem& fileSystem);

// What the mend of a journal found.
enum class JournalMend {
    NoJournal,       // nothing to do
    Unreadable,      // a journal cut short while written: removed, the archive untouched
    NothingAfter,    // the archive ends at the recorded length: the journal removed
    TailKept,        // the bytes after it are exactly the journaled record: kept
    TailCut,         // they are not: the archive backed up and cut back
    ArchiveShorter,  // the archive is shorter than recorded: it is left as it is
    ArchiveMissing,  // there is no archive: the journal left as it is
};

// Mends the archive by its journal, when there is one: the bytes after the
// recorded length are kept where they are exactly the journaled record (its
// length and checksum); else the archive is copied whole to backup/
// (copyToBackup, the time `at`; `backup` gets its path) and cut back to the
// recorded length, under the attribute protocol. An archive shorter than
// the recorded length was not made so by an append (something else cut
// it): nothing past the length is there to judge, so it is left as it is.
// The journal is removed last, so that a mend cut short is done again.
// To be called holding the books' lock: at start, and before an append.
StagingError mendArchiveByJournal(FileSystem& fileSystem, const LocalTime& at, JournalMend& mend,
                                  std::string& backup);

// The mend at start, before the main window: what it did, and a failure
// (the journal is then left for the next append's mend), said on standard
// error; the run goes on either way.
void mendArchiveAtStart(FileSystem& fileSystem, const Clock& clock);

}  // namespace invoicedesk
