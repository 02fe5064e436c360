/*
 * Reads or writes one text file, or the printer port, at a time. Reading slides a buffer over the
 * file piece by piece through readPiece; positions count from the file's start, and readers such
 * as readText and skipLine take the first byte 26 at or after the read position as the end.
 * Writing to disk gathers bytes in content_, and close alone puts them there through a staging
 * file, while printer bytes leave at once. Opening another file first closes, and so writes out,
 * the one still open.
 */
#include "data/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "data/marks.h"
#include "data/numbers.h"
#include "data/staged_replacement.h"
#include "system/file_failure.h"
#include "system/name_case.h"

namespace invoicedesk {
namespace {

constexpr char LineEnd[] = {static_cast<char>(CarriageReturn), static_cast<char>(LineFeed)};

// Stricter than isReadOnly: create turns down a hidden file, while openAppend, erase and
// replaceFileWith turn down a read-only one alone.
bool blocksEmptying(int attributes) { return (attributes & (attribute::ReadOnly | attribute::Hidden)) != 0; }

bool isReadOnly(int attributes) { return (attributes & attribute::ReadOnly) != 0; }

}  // namespace

bool isPrinterName(std::string_view name) {
    constexpr std::string_view device = "LPT1";
    if (name.size() != device.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != device[i]) return false;
    }
    return true;
}

TextFile::TextFile(FileSystem& fileSystem, PrinterPort& printer)
    : fileSystem_(fileSystem), printerPort_(printer) {}

void TextFile::assign(std::string_view name, std::source_location at) {
    // Closing comes before the new name is stored, because writing out pending bytes still uses
    // the old name_.
    closeIfOpen(at);
    name_ = name;
}

void TextFile::openRead(std::string_view name, std::source_location at) {
    startReading(name, Missing::Fails, at);
}

void TextFile::openReadAt(std::string_view name, std::size_t offset, std::source_location at) {
    startReading(name, Missing::Fails, at, offset);
}

bool TextFile::openReadIfPresent(std::string_view name, std::source_location at) {
    return startReading(name, Missing::Allowed, at);
}

// Shared by the three reading opens. state_ becomes Reading as the last step, so an exception from
// the open, the seek or the first read leaves the object closed. A missing file returns false when
// Missing::Allowed was asked for; other errors are thrown.
bool TextFile::startReading(std::string_view name, Missing missing, const std::source_location& at,
                            std::size_t offset) {
    closeIfOpen(at);
    name_ = name;
    printer_ = false;
    content_.clear();
    releaseBuffer();
    if (const int error = fileSystem_.openRead(name_, readHandle_)) {
        if (error == ENOENT && missing == Missing::Allowed) return false;
        failErrno(error, "open " + name_, at);
    }
    if (offset > 0) {
        if (const int error = fileSystem_.seek(readHandle_.id(), offset)) {
            releaseHandle();
            failErrno(error, "seek " + name_, at);
        }
        // Positions count from the start of the file, not of the buffer: opened at 500, the buffer
        // is empty from 500 to 500 and the first byte read gets position 500.
        bufferStart_ = bufferedEnd_ = readPosition_ = endSearchFrom_ = offset;
    }
    // The first piece at once: a small file is then read, and given back,
    // by its open.
    if (readPiece(at) && bufferedEnd_ < bufferCapacity_) readPiece(at);
    state_ = State::Reading;
    return true;
}

// Returns false for the printer, which is then already in the Writing state. For a disk file it
// only looks; the caller sets writeKind_ and state_ once its own checks on exists and attributes
// pass.
bool TextFile::startDiskWrite(std::string_view name, bool& exists, int& attributes,
                              const std::source_location& at) {
    closeIfOpen(at);
    name_ = name;
    content_.clear();
    if (startPrinter()) return false;
    attributes = attributesOf(name_, exists, at);
    return true;
}

void TextFile::create(std::string_view name, std::source_location at) {
    bool exists = false;
    int attributes = 0;
    if (!startDiskWrite(name, exists, attributes, at)) return;
    if (exists && blocksEmptying(attributes))
        fail(failure_code::AccessDenied, "cannot empty a read-only or hidden file", at);
    writeKind_ = WriteKind::Replace;
    state_ = State::Writing;
}

void TextFile::openAppend(std::string_view name, std::source_location at) {
    bool exists = false;
    int attributes = 0;
    if (!startDiskWrite(name, exists, attributes, at)) return;
    if (!exists) fail(failure_code::FileNotFound, "cannot append to a missing file", at);
    if (isReadOnly(attributes)) fail(failure_code::AccessDenied, "cannot append to a read-only file", at);
    // Only the new bytes are kept: close copies the old ones into the
    // replacement inside the system.
    writeKind_ = WriteKind::Append;
    state_ = State::Writing;
}

// Until close, name_ serves for error messages; writeOut then sets it to the staging file's real
// name, which is what replaceFileWith works on afterwards.
void TextFile::createStaging(std::string_view name, std::source_location at) {
    closeIfOpen(at);
    // The name the file gets is its own, chosen at close.
    name_ = name;
    content_.clear();
    printer_ = false;
    writeKind_ = WriteKind::Staging;
    state_ = State::Writing;
}

bool TextFile::startPrinter() {
    printer_ = isPrinterName(name_);
    if (!printer_) return false;
    writeKind_ = WriteKind::Printer;
    state_ = State::Writing;
    return true;
}

void TextFile::close(std::source_location at) {
    if (state_ == State::Closed) fail(failure_code::FileNotOpen, "close of a file that is not open", at);
    const State was = state_;
    // Closed before the write-out: a failure there ends the program, and the
    // object must not try to put the same bytes in place a second time.
    state_ = State::Closed;
    std::string written = std::move(content_);
    content_.clear();
    releaseBuffer();
    if (was == State::Writing) writeOut(written, at);
}

void TextFile::closeIfOpen(const std::source_location& at) {
    if (state_ != State::Closed) close(at);
}

void TextFile::writeOut(const std::string& written, const std::source_location& at) {
    std::string staging;
    switch (writeKind_) {
        case WriteKind::Printer:
            return;  // every write went to the port at once
        case WriteKind::Staging:
            if (const StagingError failure = writeStagingFile(fileSystem_, written, staging))
                failErrno(failure.error, failure.operation, at);
            name_ = staging;
            return;
        case WriteKind::Append:
            if (written.empty()) return;  // nothing appended: the file stays as it is
            if (const StagingError failure = stageInsertion(fileSystem_, name_, written, staging))
                failErrno(failure.error, failure.operation, at);
            break;
        case WriteKind::Replace:
            if (const StagingError failure = writeStagingFile(fileSystem_, written, staging))
                failErrno(failure.error, failure.operation, at);
            break;
    }
    // The staging copy, synced, takes the file's name in one step.
    bool exists = false;
    int attributes = 0;
    // Read anew at close, since the file may have appeared, gone or changed since the opening.
    // With a missing target exists is false, and putInPlace has no attributes to keep.
    const int error = fileSystem_.getAttributes(name_, attributes);
    exists = error == 0;
    if (error != 0 && error != ENOENT) {
        fileSystem_.remove(staging);
        failErrno(error, "attributes of " + name_, at);
    }
    if (const StagingError failure = putInPlace(fileSystem_, staging, name_, exists, attributes))
        failErrno(failure.error, failure.operation, at);
}

void TextFile::releaseHandle() { readHandle_.close(); }

// NoPlace in keepFrom_ lets readPosition_ alone decide what readPiece keeps. With a piece of size
// P the buffer grows P, 2P, 4P: at 2P it is kept for the next file, at 4P it is freed.
void TextFile::releaseBuffer() {
    releaseHandle();
    // The buffer is kept for the next opening, unless a long line or a whole
    // file made it grow.
    if (bufferCapacity_ > 2 * pieceSize_) {
        buffer_.reset();
        bufferCapacity_ = 0;
    }
    bufferStart_ = bufferedEnd_ = readPosition_ = endSearchFrom_ = 0;
    endByte_ = keepFrom_ = NoPlace;
    physicalEnd_ = false;
}

// Appends one more piece to the held bytes; false means the physical end. Bytes before both
// readPosition_ and keepFrom_ are dropped first: with 0 to 99 held, readPosition_ 90 and keepFrom_
// NoPlace, ten bytes slide to the front and bufferStart_ becomes 90. Positions stay valid across a
// call, but views and addresses taken earlier may not.
bool TextFile::readPiece(const std::source_location& at) {
    if (physicalEnd_) return false;
    const std::size_t keep = std::min(readPosition_, keepFrom_);
    if (keep > bufferStart_) {
        const std::size_t kept = bufferedEnd_ - keep;
        std::memmove(buffer_.get(), byteAddress(keep), kept);
        bufferStart_ = keep;
        ++bufferMoves_;
    }
    const std::size_t held = bufferedEnd_ - bufferStart_;
    // Checked after the slide, so the buffer grows only if dropping the passed bytes has left no
    // room. With no buffer yet, 0 equals 0 and one piece is allocated.
    if (bufferCapacity_ == held) {
        // A line longer than a piece is held whole: the buffer grows for it.
        const std::size_t capacity = std::max(bufferCapacity_ * 2, held + pieceSize_);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (held > 0) std::memcpy(grown.get(), buffer_.get(), held);
        buffer_ = std::move(grown);
        bufferCapacity_ = capacity;
        ++bufferMoves_;
    }
    std::size_t got = 0;
    const std::size_t room = std::min(bufferCapacity_ - held, pieceSize_);
    if (const int error = fileSystem_.read(readHandle_.id(), buffer_.get() + held, room, got)) {
        // The handle is released and the end marked together, so that a later call returns false
        // instead of reading from a closed handle.
        releaseHandle();
        physicalEnd_ = true;
        failErrno(error, "read " + name_, at);
    }
    // Zero bytes read is the end of the file. The handle is closed right here rather than at
    // close, and fileSize counts on that.
    if (got == 0) {
        physicalEnd_ = true;
        if (const int error = readHandle_.close()) failErrno(error, "close " + name_, at);
        return false;
    }
    // Only the new bytes are searched. Once set, endByte_ is left alone, because the first byte 26
    // is the one that ends the text.
    const std::size_t searchFrom = std::max(bufferedEnd_, endSearchFrom_);
    bufferedEnd_ += got;
    if (endByte_ == NoPlace) {
        const void* found = std::memchr(byteAddress(searchFrom), EndOfFileByte, bufferedEnd_ - searchFrom);
        if (found != nullptr)
            endByte_ = searchFrom +
                       static_cast<std::size_t>(static_cast<const char*>(found) - byteAddress(searchFrom));
    }
    return true;
}

// Reads until position lies before the logical end. With a byte 26 already found no reading can
// help, since further bytes come after it.
bool TextFile::readUpToPlace(std::size_t position, const std::source_location& at) {
    while (position >= heldEnd()) {
        if (endByte_ != NoPlace || !readPiece(at)) return false;
    }
    return true;
}

// Gives the place of byte, or bound, or the logical end, whichever comes first; callers tell the
// end from a hit with available. With from 10, bound 20 and the held end 15, a miss moves from to
// 15, reads on, searches 15 to 19 and returns 20. keep says whether the bytes passed must stay
// held, as they must for readers that return them.
std::size_t TextFile::findBeforeEnd(unsigned char byte, std::size_t from, std::size_t bound, bool keep,
                                    const std::source_location& at) {
    for (;;) {
        const std::size_t to = std::min(heldEnd(), bound);
        if (from < to) {
            const void* found = std::memchr(byteAddress(from), byte, to - from);
            if (found != nullptr)
                return from + static_cast<std::size_t>(static_cast<const char*>(found) - byteAddress(from));
            from = to;
        }
        if (from >= bound) return bound;
        // With readPosition_ moved along, the next readPiece can drop the searched bytes, so a
        // very long line is skipped without growing the buffer, unless keepFrom_ holds them.
        if (!keep) readPosition_ = from;
        if (!available(from, at)) return from;
    }
}

void TextFile::erase(std::source_location at) {
    closeIfOpen(at);
    bool exists = false;
    const int attributes = attributesOf(name_, exists, at);
    if (!exists) fail(failure_code::FileNotFound, "erase of a missing file", at);
    if (isReadOnly(attributes)) fail(failure_code::AccessDenied, "erase of a read-only file", at);
    if (const int error = fileSystem_.remove(name_)) failErrno(error, "erase " + name_, at);
}

void TextFile::renameTo(std::string_view newName, std::source_location at) {
    closeIfOpen(at);
    const std::string target(newName);
    bool exists = false;
    attributesOf(name_, exists, at);
    if (!exists) fail(failure_code::FileNotFound, "rename of a missing file", at);
    attributesOf(target, exists, at);
    if (exists) fail(failure_code::AccessDenied, "rename onto the existing file " + target, at);
    if (const int error = fileSystem_.rename(name_, target))
        failErrno(error, "rename to " + target, at, &target);
    if (const int error = fileSystem_.syncDirectory()) failErrno(error, "sync directory", at);
    name_ = target;
}

// Last step of the sequence createStaging, close, replaceFileWith: name_ is the staging copy and
// master the file it replaces. name_ is not changed, so further work on the master needs it named
// again.
void TextFile::replaceFileWith(std::string_view master, std::source_location at) {
    closeIfOpen(at);
    const std::string target(master);
    int attributes = 0;
    if (const int error = fileSystem_.getAttributes(name_, attributes)) {
        // A staging copy that cannot be put in place is not left behind.
        if (name_.starts_with(StagingPrefix)) fileSystem_.remove(name_);
        if (error == ENOENT) fail(failure_code::FileNotFound, "the staging copy is missing", at);
        failErrno(error, "attributes of " + name_, at);
    }
    // attributes is reused and from here on describes the target. If the target is missing,
    // whatever it holds is not applied, because exists is false.
    const int error = fileSystem_.getAttributes(target, attributes);
    const bool exists = error == 0;
    if (error != 0 && error != ENOENT) {
        // The refusals before putInPlace must remove the staging copy themselves; otherwise it
        // would stay in the folder until the next cleanup.
        fileSystem_.remove(name_);
        failErrno(error, "attributes of " + target, at, &target);
    }
    if (exists && isReadOnly(attributes)) {
        fileSystem_.remove(name_);
        fail(failure_code::AccessDenied, "cannot replace the read-only file " + target, at);
    }
    if (const StagingError failure = putInPlace(fileSystem_, name_, target, exists, attributes))
        failErrno(failure.error, failure.operation, at, &target);
}

void TextFile::setAttributes(int attributes, std::source_location at) {
    if (name_.empty() || isPrinterName(name_)) return;
    // A missing file is left as it is; any other refusal (a full disk that
    // takes no attribute record, a file that is not ours) is what it is, and
    // not a later "read-only" append.
    const int error = fileSystem_.setAttributes(name_, attributes);
    if (error != 0 && error != ENOENT) failErrno(error, "set attributes of " + name_, at);
}

void TextFile::setAttributes(std::string_view name, int attributes, std::source_location at) {
    assign(name, at);
    setAttributes(attributes, at);
}

int TextFile::attributesOf(const std::string& path, bool& exists, const std::source_location& at) {
    int attributes = 0;
    const int error = fileSystem_.getAttributes(path, attributes);
    exists = error == 0;
    if (error == ENOENT) return 0;
    if (error != 0) failErrno(error, "attributes of " + path, at, &path);
    return attributes;
}

void TextFile::requireReading(const std::source_location& at) {
    if (state_ != State::Reading)
        fail(failure_code::NotOpenForInput, "read of a file not open for reading", at);
}

// Makes endByte_ the first held byte 26 at or after readPosition_. With such bytes at 50 and 80,
// readChar stepping to 51 moves the end to 80; a seek back to 10 lies before endSearchFrom_ (51),
// so the search starts over from 10 and finds 50 again.
void TextFile::findLogicalEnd() {
    // What was searched already is not searched again: one pass in all.
    if (readPosition_ >= endSearchFrom_ && (endByte_ == NoPlace || endByte_ >= readPosition_)) return;
    endSearchFrom_ = std::max(readPosition_, bufferStart_);
    endByte_ = NoPlace;
    if (endSearchFrom_ >= bufferedEnd_) return;
    const void* found =
        std::memchr(byteAddress(endSearchFrom_), EndOfFileByte, bufferedEnd_ - endSearchFrom_);
    if (found != nullptr)
        endByte_ = endSearchFrom_ +
                   static_cast<std::size_t>(static_cast<const char*>(found) - byteAddress(endSearchFrom_));
}

// Compares with bufferedEnd_, not the logical end, so a byte 26 is returned like other bytes. The
// physical end gives the same value without moving readPosition_.
unsigned char TextFile::readChar(std::source_location at) {
    requireReading(at);
    if (readPosition_ >= bufferedEnd_ && !readPiece(at)) return EndOfFileByte;
    const unsigned char byte = byteAt(readPosition_);
    ++readPosition_;
    // readChar alone moves past a byte 26; the readers then see what follows.
    if (endByte_ != NoPlace && readPosition_ > endByte_) findLogicalEnd();
    return byte;
}

// Takes at most capacity bytes and leaves the CR unread. From "ABCDE" and a CR, a capacity of 3
// gives "ABC" and the same call again "DE"; skipLine then passes the line end.
std::string TextFile::readText(std::size_t capacity, std::source_location at) {
    requireReading(at);
    // Compared by subtraction, since readPosition_ + capacity could overflow; NoPlace then stands
    // for no bound.
    const std::size_t bound = capacity > NoPlace - readPosition_ ? NoPlace : readPosition_ + capacity;
    const std::size_t end = findBeforeEnd(CarriageReturn, readPosition_, bound, true, at);
    std::string text(byteAddress(readPosition_), end - readPosition_);
    readPosition_ = end;
    return text;
}

void TextFile::skipLine(std::source_location at) {
    requireReading(at);
    const std::size_t lineEnd = findBeforeEnd(CarriageReturn, readPosition_, NoPlace, false, at);
    if (!available(lineEnd, at)) {
        readPosition_ = lineEnd;
        return;
    }
    readPosition_ = afterLineEnd(lineEnd, at);
}

std::size_t TextFile::afterLineEnd(std::size_t carriageReturn, const std::source_location& at) {
    // The LF after the CR is skipped wherever it lies (also after the end of
    // a piece).
    const std::size_t next = carriageReturn + 1;
    // The CR was the last held byte, so a piece must be read to see what follows. With a CR at 99,
    // an LF at 100 gives 101; another byte there, or the end of the file, gives 100.
    if (next >= bufferedEnd_) {
        readPosition_ = next;
        if (!readPiece(at)) return next;
    }
    return next + lineFeedAfter(carriageReturn);
}

bool TextFile::holdLineReadingOn(HeldLine& line, const std::source_location& at) {
    requireReading(at);
    return endByte_ == NoPlace && readPiece(at) && lineAmongHeld(line);
}

// Expects readPosition_ at the start of a line, since the byte there is compared first. In "A1",
// "B2", "C3", each ended by CR LF, a search for C steps from 0 to 4 to 8 and stops there, with
// that line unread. Without a match it stops at the logical end.
void TextFile::skipLinesNotStartingWith(unsigned char first, std::source_location at) {
    requireReading(at);
    while (available(readPosition_, at) && byteAt(readPosition_) != first) {
        // The lines that lie whole among the held bytes in one loop; the one
        // that crosses their end through skipLine.
        const std::size_t end = heldEnd();
        std::size_t position = readPosition_;
        for (;;) {
            const void* found = std::memchr(byteAddress(position), CarriageReturn, end - position);
            if (found == nullptr) break;
            const std::size_t next =
                static_cast<std::size_t>(static_cast<const char*>(found) - byteAddress(position)) + position +
                1;
            // Whether an LF follows must be settled from held bytes. This close to their end,
            // position stays at the start of the line, and skipLine reads on and finishes it.
            if (next + 1 >= bufferedEnd_) break;
            position = next + lineFeedAfter(next - 1);
            if (position >= end || byteAt(position) == first) break;
        }
        readPosition_ = position;
        if (position < end && byteAt(position) == first) return;
        skipLine(at);
    }
}

// Goes on to the physical end, across bytes 26, and calls visit with readPosition_ at the start of
// each line found. visit may read on from there: the scan keeps its own place in from and resumes
// one byte after the match.
void TextFile::visitLinesBeginningWith(unsigned char first, const std::function<void()>& visit,
                                       std::source_location at) {
    requireReading(at);
    std::size_t from = readPosition_;
    // The byte before every place looked at stays held: whether a line
    // begins there depends on it.
    bool firstIsLineStart = from == 0;
    // The byte before the starting place may no longer be held, or never have been, as right after
    // openReadAt with an offset; the starting place then does not count as a line start.
    if (from > 0 && from <= bufferedEnd_ && from > bufferStart_) {
        const unsigned char before = byteAt(from - 1);
        firstIsLineStart = before == CarriageReturn || before == LineFeed || before == EndOfFileByte;
    }
    const std::size_t scanStart = from;
    const auto startsLine = [&](std::size_t position) {
        if (position == scanStart) return firstIsLineStart;
        const unsigned char before = byteAt(position - 1);
        return before == CarriageReturn || before == LineFeed || before == EndOfFileByte;
    };
    for (;;) {
        // At from = 100 this holds byte 99, so startsLine can look back across the reading of a
        // piece, and whatever visit reads cannot push it out.
        keepFrom_ = from > scanStart ? from - 1 : from;
        if (from >= bufferedEnd_) {
            readPosition_ = from;
            if (!readPiece(at)) break;
            continue;
        }
        const void* found = std::memchr(byteAddress(from), first, bufferedEnd_ - from);
        if (found == nullptr) {
            from = bufferedEnd_;
            continue;
        }
        const std::size_t position =
            from + static_cast<std::size_t>(static_cast<const char*>(found) - byteAddress(from));
        from = position + 1;
        if (!startsLine(position)) continue;
        readPosition_ = position;
        findLogicalEnd();
        visit();
    }
    keepFrom_ = NoPlace;
    readPosition_ = bufferedEnd_;
    findLogicalEnd();
}

// A view of the held bytes (see the header).
std::string_view TextFile::takeNumberText(std::size_t limit, const std::source_location& at) {
    // Each scan runs over the held bytes in one loop; only at their end is
    // a piece read.
    const auto scan = [this, &at](std::size_t from, bool separators) {
        for (;;) {
            // Taken anew in each round, because available may read a piece and move the buffer.
            const char* const begin = byteAddress(from);
            const char* const end = byteAddress(heldEnd());
            const char* p = begin;
            while (p < end && (static_cast<unsigned char>(*p) <= LastSeparatorByte) == separators) ++p;
            from += static_cast<std::size_t>(p - begin);
            if (p < end || !available(from, at)) return from;
        }
    };
    readPosition_ = scan(readPosition_, true);
    const std::size_t start = readPosition_;
    // The text stays held while it is read: readPosition_ marks its start.
    const std::size_t end = scan(start, false);
    readPosition_ = end;
    // An overlong text is passed whole but cut in the result: 20 bytes with a limit of 15 give the
    // first 15, and reading goes on after the twentieth.
    const std::size_t taken = std::min(end - start, limit);
    return taken == 0 ? std::string_view() : std::string_view(byteAddress(start), taken);
}

double TextFile::readNumber(std::source_location at) {
    std::string_view text;
    return readNumber(text, at);
}

double TextFile::readNumber(std::string_view& text, std::source_location at) {
    std::optional<FileFailure> damage;
    const std::optional<double> value = readNumberIfOne(text, damage, at);
    if (!value) throw *damage;
    return *value;
}

std::optional<double> TextFile::readNumberIfOne(std::string_view& text, std::optional<FileFailure>& damage,
                                                std::source_location at) {
    requireReading(at);
    // A number that lies whole among the held bytes, a separator after it,
    // is read, text and value, in one pass over them; any other goes the
    // long way (its text taken, then parsed), which gives the same for it.
    if (readPosition_ < heldEnd()) {
        double value = 0;
        int formattedDecimals = NotFormatted;
        const std::size_t taken =
            numberAtStartOf(std::string_view(byteAddress(readPosition_), heldEnd() - readPosition_), text,
                            value, formattedDecimals);
        if (taken > 0) {
            readPosition_ += taken;
            return value;
        }
    }
    text = takeNumberText(NumberTextLimit, at);
    double value = 0;
    if (!text.empty() && !parseNumber(text, value)) {
        // Handed back, not thrown. The bad text is already passed, so the caller may go on with
        // what follows.
        damage = failure(failure_code::InvalidNumericFormat, "not a number: " + std::string(text), at);
        return std::nullopt;
    }
    return value;
}

std::int32_t TextFile::readInteger(std::source_location at) {
    requireReading(at);
    const std::string_view text = takeNumberText(IntegerTextLimit, at);
    if (text.empty()) return 0;
    const std::optional<std::int32_t> value = parseInteger(text);
    if (!value) fail(failure_code::InvalidNumericFormat, "not an integer: " + std::string(text), at);
    return *value;
}

// No value means text that is no integer, for which readInteger throws; an empty text at the end
// gives 0 in both.
std::optional<std::int32_t> TextFile::readIntegerIfOne(std::source_location at) {
    requireReading(at);
    const std::string_view text = takeNumberText(IntegerTextLimit, at);
    if (text.empty()) return 0;
    return parseInteger(text);
}

// Also true in front of a byte 26, though bytes may follow it; readChar or advance can step over
// it.
bool TextFile::atEnd(std::source_location at) {
    requireReading(at);
    return !available(readPosition_, at);
}

// Holds and returns everything to the physical end, bytes 26 included. keepFrom_ pins the start,
// and once the end is reached readPiece returns before it moves the buffer, so the view lasts
// until the file is closed.
std::string_view TextFile::unread() {
    if (state_ != State::Reading) return {};
    keepFrom_ = std::min(keepFrom_, readPosition_);
    while (readPiece(std::source_location::current())) {
    }
    return std::string_view(byteAddress(readPosition_), bufferedEnd_ - readPosition_);
}

std::string_view TextFile::bufferedBeforeEnd(std::source_location at) {
    requireReading(at);
    if (readPosition_ >= heldEnd()) available(readPosition_, at);
    const std::size_t end = std::max(heldEnd(), readPosition_);
    return std::string_view(byteAddress(readPosition_), end - readPosition_);
}

bool TextFile::bufferMore(std::source_location at) {
    requireReading(at);
    return endByte_ == NoPlace && readPiece(at);
}

std::string_view TextFile::readUpTo(unsigned char stop, std::source_location at) {
    requireReading(at);
    const std::size_t start = readPosition_;
    const std::size_t end = findBeforeEnd(stop, start, NoPlace, true, at);
    const std::string_view bytes(byteAddress(start), end - start);
    // The stop byte is passed but not returned. available can read a piece, so the view is built
    // again below from the position start and the length alone.
    readPosition_ = available(end, at) ? end + 1 : end;
    return std::string_view(byteAddress(start), bytes.size());
}

std::string_view TextFile::peekLine(std::source_location at) {
    requireReading(at);
    const std::size_t end = findBeforeEnd(CarriageReturn, readPosition_, NoPlace, true, at);
    return std::string_view(byteAddress(readPosition_), end - readPosition_);
}

std::optional<unsigned char> TextFile::peekByte(std::source_location at) {
    requireReading(at);
    if (!available(readPosition_, at)) return std::nullopt;
    return byteAt(readPosition_);
}

// Moves among the held bytes without touching the disk. With 100 to 300 held, 50 becomes 100 and
// 400 becomes 300, so going back works only as far as bytes are still held.
void TextFile::seek(std::size_t position) {
    if (state_ != State::Reading) return;
    readPosition_ = std::clamp(position, bufferStart_, bufferedEnd_);
    findLogicalEnd();
}

void TextFile::advance(std::size_t count, std::source_location at) {
    if (state_ != State::Reading) return;
    const std::size_t target = readPosition_ + count;
    // The bytes passed over are not held (beyond what keepFrom keeps): a
    // long move reads piece after piece into the same buffer.
    while (target > bufferedEnd_) {
        readPosition_ = bufferedEnd_;
        if (!readPiece(at)) break;
    }
    readPosition_ = std::min(target, bufferedEnd_);
    if (endByte_ != NoPlace && readPosition_ > endByte_) findLogicalEnd();
}

std::size_t TextFile::fileSize() const {
    if (state_ != State::Reading) return 0;
    std::size_t size = 0;
    // readPiece closes the handle at the physical end, and positions count from the file's start,
    // so bufferedEnd_ is then the size. A failing query gives 0.
    if (!readHandle_.isOpen()) return bufferedEnd_;
    return fileSystem_.fileSize(readHandle_.id(), size) == 0 ? size : 0;
}

// Looks at the bytes between from and readPosition_, which must still be held. The line at from
// itself is not tested, only those after a CR: with "A", CR, LF, "B" passed, B is found at index
// 3. A byte 26 among them counts as a match, whatever first is.
bool TextFile::passedLineBeginningWith(std::size_t from, unsigned char first) const {
    if (state_ != State::Reading || from >= readPosition_) return false;
    const char* const bytes = byteAddress(from);
    const std::size_t length = readPosition_ - from;
    if (std::memchr(bytes, EndOfFileByte, length) != nullptr) return true;
    for (std::size_t index = 0; index < length;) {
        const void* found = std::memchr(bytes + index, CarriageReturn, length - index);
        if (found == nullptr) return false;
        std::size_t lineStart = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) + 1;
        if (lineStart < length && static_cast<unsigned char>(bytes[lineStart]) == LineFeed) ++lineStart;
        if (lineStart < length && static_cast<unsigned char>(bytes[lineStart]) == first) return true;
        index = lineStart;
    }
    return false;
}

std::string_view TextFile::heldSince(std::size_t from) const {
    if (state_ != State::Reading || from >= readPosition_) return {};
    return std::string_view(byteAddress(from), readPosition_ - from);
}

std::string_view TextFile::passedBytes(std::size_t from) const {
    std::string_view bytes = heldSince(from);
    if (bytes.ends_with("\r\n")) {
        bytes.remove_suffix(2);
    } else if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

void TextFile::requireWriting(const std::source_location& at) {
    if (state_ != State::Writing)
        fail(failure_code::NotOpenForOutput, "write to a file not open for writing", at);
}

void TextFile::put(std::string_view bytes, const std::source_location& at) {
    requireWriting(at);
    if (printer_) {
        printerPort_.send(bytes, at);
    } else {
        content_.append(bytes);
    }
}

// The width is a minimum: shorter text is right-aligned in it, longer text is not cut, so "abc"
// with width 2 goes out in full.
void TextFile::writeText(std::string_view text, int width, std::source_location at) {
    // Text that fills its width already goes out as it is, without a copy
    // (the report's detail lines are megabytes).
    if (width <= 0 || static_cast<std::size_t>(width) <= text.size()) {
        put(text, at);
        return;
    }
    put(rightAligned(text, width), at);
}

void TextFile::writeChar(unsigned char byte, std::source_location at) {
    const char c = static_cast<char>(byte);
    put(std::string_view(&c, 1), at);
}

void TextFile::writeInteger(std::int32_t value, std::source_location at) { put(formatInteger(value), at); }

void TextFile::writeAmount(double amount, int width, int decimals, std::source_location at) {
    put(rightAligned(formatAmount(amount, decimals), width), at);
}

void TextFile::writeLineEnd(std::source_location at) { put(std::string_view(LineEnd, sizeof LineEnd), at); }

FileFailure TextFile::failure(int code, std::string cause, const std::source_location& at) const {
    return FileFailure(code, name_, std::move(cause), at);
}

// Does not return. Callers build on that, as readInteger does when it dereferences its value right
// after the check.
void TextFile::fail(int code, std::string cause, const std::source_location& at) const {
    throw failure(code, std::move(cause), at);
}

void TextFile::failErrno(int error, std::string_view operation, const std::source_location& at,
                         const std::string* path) const {
    // The seam says ELOOP for a link and for anything but a regular file.
    std::string reason = error == ELOOP
                             ? "a link or not a regular file: links are not followed in the books folder"
                             : std::strerror(error);
    if (error == ENOTUNIQ) {
        // Either name of a rename may be the one the folder holds twice.
        for (const std::string* named : {path, &name_}) {
            std::vector<std::string> names;
            // A null path, a failed lookup or fewer than two names passes to the next candidate;
            // when none is left the strerror text stands.
            if (named == nullptr || fileSystem_.namesAlike(*named, names) != 0 || names.size() < 2) continue;
            reason = "the books hold both " + listOfNames(names);
            break;
        }
    }
    fail(failureCodeFromErrno(error), std::string(operation) + ": " + reason, at);
}

}  // namespace invoicedesk
