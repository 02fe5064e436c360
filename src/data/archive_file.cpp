#include "data/archive_file.h"

#include <cerrno>
#include <source_location>

#include "data/archive_journal.h"
#include "data/archive_reader.h"
#include "data/attribute_protocol.h"
#include "data/backup_copy.h"
#include "data/field_reading.h"
#include "data/marks.h"
#include "data/master_rewrite.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/staged_replacement.h"
#include "system/file_failure.h"

namespace invoicedesk {

namespace {
inline constexpr char Blank = ' ';

void appendLineEnd(std::string& out) {
    out += static_cast<char>(CarriageReturn);
    out += static_cast<char>(LineFeed);
}

}  // namespace

std::string encodeArchiveRecord(const ArchiveRecord& record) {
    const ArchiveHeader& header = record.header;
    const std::string number = formatInteger(header.invoiceNumber);
    std::string out;
    appendLineEnd(out);

    out += static_cast<char>(RecordMark);
    appendField(out, header.accountNumber);
    out += number;
    appendLineEnd(out);

    for (std::string ArchiveHeader::*field : HeaderLineTwoFields) appendField(out, header.*field);
    out += number;
    appendLineEnd(out);

    for (std::size_t index = 0; index < record.items.size(); ++index) {
        const ArchiveItem& item = record.items[index];
        out += Blank;
        out += formatQuantity(item.quantity);
        appendField(out, item.productCode);  // carries the blank before the code
        appendField(out, item.description);
        for (double amount : {item.unitPrice, item.lineAmount, item.lineTax, item.shipping}) {
            out += formatMoney(amount);
            out += Blank;
        }
        if (index + 1 < record.items.size()) {
            out += static_cast<char>(RecordMark);
            out += static_cast<char>(RecordMark);
            appendLineEnd(out);
        } else {
            out += static_cast<char>(EndMark);
            out += formatMoney(record.grandTotal);
        }
    }
    return out;
}

ArchiveItem archiveItemOf(const InvoiceLineRecord& line, double shipping) {
    ArchiveItem item;
    item.quantity = line.quantity;
    item.productCode = std::string(1, Blank) + line.productCode;
    item.description = line.description;
    item.unitPrice = line.unitPrice;
    item.lineAmount = line.lineAmount;
    item.lineTax = line.lineTax;
    item.shipping = shipping;
    return item;
}

// Removes one blank at most, so a code that itself begins with a blank survives the round trip: "
// X" is archived as "  X" and comes back as " X". The result points into the argument's text.
std::string_view storedProductCode(std::string_view archivedCode) {
    if (archivedCode.starts_with(Blank)) archivedCode.remove_prefix(1);
    return archivedCode;
}

namespace {

[[noreturn]] void failArchive(int error, std::string operation,
                              std::source_location at = std::source_location::current()) {
    throw FileFailure(failureCodeFromErrno(error), std::string(ArchiveFileName), std::move(operation), at);
}

// Whether the archive holds a byte 26: from what the run knows where the
// archive has the size the run left it with, else read through once.
bool holdsEndOfFileByte(DataFiles& files) {
    FileSystem& fileSystem = files.fileSystem;
    const std::string name(ArchiveFileName);
    FileHandle archive;
    if (const int error = fileSystem.openRead(name, archive)) {
        if (error == ENOENT) return false;  // left for the append to fail on
        failArchive(error, "open " + name);
    }
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(archive.id(), size)) failArchive(error, "size of " + name);
    ArchiveFacts& facts = files.archiveFacts;
    if (!facts.known || facts.size != size) {
        std::size_t found = size;
        if (const StagingError failure = findEndOfFileByte(fileSystem, archive.id(), size, name, found))
            failArchive(failure.error, failure.operation);
        facts = ArchiveFacts{true, found < size, size};
    }
    if (const int error = archive.close()) failArchive(error, "close " + name);
    return facts.holdsEndOfFileByte;
}

// An archive holding a byte 26 (the end-of-file mark older books end with,
// or a stray one inside) would take a record appended after it where no
// reader sees it, and one put before it inside another record's lines: it is
// copied whole to the backup folder and rewritten without its byte 26s
// first, so that every record stays whole and a new one lands after all of
// them. A missing archive is left for the append to fail on.
void dropEndOfFileBytes(DataFiles& files) {
    if (!holdsEndOfFileByte(files)) return;
    TextFile& archive = files.archive;
    archive.openRead(ArchiveFileName);
    std::string kept(archive.unread());
    archive.close();
    std::erase(kept, static_cast<char>(EndOfFileByte));
    // Not in the program's own form: backed up before it is rewritten.
    files.keptArchive.clear();
    replaceThroughStaging(files, ArchiveFileName, kept);
    files.archiveFacts = ArchiveFacts{true, false, kept.size()};
}

// A journal left by an append cut short is mended before the next one.
void mendBeforeAppend(DataFiles& files) {
    JournalMend mend = JournalMend::NoJournal;
    std::string backup;
    if (const StagingError failure =
            mendArchiveByJournal(files.fileSystem, files.clock.now(), mend, backup)) {
        if (!failure.file.empty()) failBackup(failure);
        failArchive(failure.error, failure.operation);
    }
    if (mend != JournalMend::NoJournal) {
        files.archiveFacts = ArchiveFacts{};
        files.keptArchive.clear();
    }
}

// The record appended in place under the journal: the journal first (the
// archive's length, the record's length and checksum), synced, then the
// record, synced. A failed step changes nothing that was there: the archive
// is cut back and the journal removed; where that fails too, the journal
// stays for the next mend.
void appendUnderJournal(DataFiles& files, std::string_view record) {
    FileSystem& fileSystem = files.fileSystem;
    const std::string name(ArchiveFileName);
    FileHandle archive;
    std::size_t length = 0;
    for (bool mended = false;; mended = true) {
        if (const int error = fileSystem.openWrite(name, WriteMode::Append, archive))
            failArchive(error, "open " + name);
        if (const int error = fileSystem.fileSize(archive.id(), length))
            failArchive(error, "size of " + name);
        const ArchiveJournal journal{length, record.size(), recordChecksum(record)};
        const StagingError failure = writeArchiveJournal(fileSystem, journal);
        if (!failure) break;
        // A journal the mend before did not see (it was told the journal or
        // the archive was missing): mended now, and the archive measured again.
        if (failure.error != EEXIST || mended) failArchive(failure.error, failure.operation);
        archive.close();
        mendBeforeAppend(files);
        files.archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    }
    std::string operation = "write " + name;
    int error = fileSystem.write(archive.id(), record.data(), record.size());
    if (error == 0) {
        operation = "sync " + name;
        error = fileSystem.sync(archive.id());
    }
    if (error == 0) {
        operation = "close " + name;
        error = archive.close();
    }
    if (error != 0) {
        if (!archive.isOpen()) fileSystem.openWrite(name, WriteMode::Append, archive);
        if (archive.isOpen() && fileSystem.truncate(archive.id(), length) == 0 &&
            fileSystem.sync(archive.id()) == 0 && archive.close() == 0)
            removeArchiveJournal(fileSystem);
        failArchive(error, operation);
    }
    ArchiveFacts& facts = files.archiveFacts;
    const bool recordHoldsOne = record.find(static_cast<char>(EndOfFileByte)) != std::string_view::npos;
    facts = ArchiveFacts{facts.known, facts.holdsEndOfFileByte || recordHoldsOne, length + record.size()};
}

}  // namespace

void openArchiveForAppend(DataFiles& files) {
    mendBeforeAppend(files);
    files.archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    dropEndOfFileBytes(files);
    // Opened for its checks (a missing archive: 2; a read-only one: 5); the
    // record goes past it, straight to the file under the journal.
    files.archive.openAppend(ArchiveFileName);
}

void finishArchiveRecord(DataFiles& files, const ArchiveRecord& record) {
    TextFile& archive = files.archive;
    archive.close();  // nothing was written through it: the file stays as it is
    const std::string bytes = encodeArchiveRecord(record);
    appendUnderJournal(files, bytes);
    files.keptArchive.appended(record.header.invoiceNumber, bytes);
    archive.setAttributes(AttributesBetweenUses);
}

void endArchiveAppend(DataFiles& files) {
    if (const StagingError failure = removeArchiveJournal(files.fileSystem))
        failArchive(failure.error, failure.operation);
}

namespace {

// A record found by its header line 1, the rest of it still to read.
ArchiveRecord recordStartingWith(const ArchiveHeaderLine& line) {
    // Copies the account number out of the line, whose view is only good until the reader moves
    // on.
    ArchiveRecord record;
    record.header.accountNumber = line.accountNumber;
    record.header.invoiceNumber = line.invoiceNumber;
    return record;
}

}  // namespace

// The record is complete before `visit` sees it, so a damaged number throws first, even if the
// visitor would have stopped there.
void scanArchive(TextFile& archive, const std::function<bool(ArchiveRecord&&)>& visit) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        ArchiveRecord record = recordStartingWith(line);
        reader.readRestOfRecord(record);
        if (!visit(std::move(record))) return;
    }
}

namespace {

// Find's search, the reprint's too: header line 1 of each record, in file
// order, until the first whose invoice number equals `wantedNumber`; the
// reader is then at the line after it. With `kept`, what an earlier search
// of this run met stands in for reading it again: a record met is read at
// its place, a number not met where the search had read the whole file is
// not there, and anything else goes on from where that search stopped. The
// bytes read there are those the search from the start reads, so the record,
// and any failure, are the same.
bool findRecord(ArchiveReader& reader, TextFile& archive, double wantedNumber, KeptArchive* kept,
                ArchiveHeaderLine& line) {
    if (kept != nullptr) {
        kept->takeArchive(true, archive.fileSize());
        if (const std::optional<std::size_t> start = kept->recordStart(wantedNumber)) {
            reader.reopenAt(*start);
            return reader.nextRecord(line);
        }
        if (kept->findReadToEnd()) return false;
        if (kept->findGoesOnAt() > 0) reader.reopenAt(kept->findGoesOnAt());
    }
    while (reader.nextRecord(line)) {
        if (kept != nullptr) kept->findMet(line.invoiceNumber, reader.recordStart(), reader.position());
        if (static_cast<double>(line.invoiceNumber) == wantedNumber) return true;
    }
    if (kept != nullptr) kept->findReachedEnd();
    return false;
}

}  // namespace

std::optional<ArchiveRecord> findArchivedInvoice(TextFile& archive, double wantedNumber, KeptArchive* kept) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    if (!findRecord(reader, archive, wantedNumber, kept, line)) return std::nullopt;
    ArchiveRecord record = recordStartingWith(line);
    reader.readRestOfRecord(record);
    return record;
}

std::optional<ArchiveRecord> refindArchivedItems(TextFile& archive, double wantedNumber, KeptArchive* kept) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    if (!findRecord(reader, archive, wantedNumber, kept, line)) return std::nullopt;
    ArchiveRecord record = recordStartingWith(line);
    reader.passOverHeaderLineTwo();
    reader.readItems(record);
    return record;
}

std::optional<std::int32_t> highestArchivedInvoiceNumber(TextFile& archive, KeptArchive* kept) {
    std::optional<std::int32_t> highest;
    ArchiveReader reader(archive, ArchiveReader::Missing::IsEmpty);
    const bool present = archive.state() == TextFile::State::Reading;
    const std::size_t size = present ? archive.fileSize() : 0;
    if (kept != nullptr) {
        kept->takeArchive(present, size);
        if (const auto known = kept->highest()) {
            if (present) archive.close();
            return *known;
        }
    }
    reader.visitEveryInvoiceNumber([&highest](std::optional<std::int32_t> number) {
        if (number && (!highest || *number > *highest)) highest = number;
    });
    if (archive.state() != TextFile::State::Closed) archive.close();
    if (kept != nullptr) kept->keepHighest(highest);
    return highest;
}

void writeEmptyArchive(DataFiles& files) {
    TextFile& archive = files.archive;
    files.keptArchive.clear();
    archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    archive.create(ArchiveFileName);
    archive.writeText(ArchivePlaceholder);
    archive.close();
    archive.setAttributes(AttributesBetweenUses);
    files.archiveFacts = ArchiveFacts{};
}

}  // namespace invoicedesk
