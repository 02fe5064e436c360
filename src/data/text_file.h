#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <source_location>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/marks.h"
#include "data/number_scan.h"
#include "data/numbers.h"
#include "system/file_failure.h"
#include "system/file_system.h"
#include "system/printer_port.h"

namespace invoicedesk {

// The one kind of file object for every data file and for the printer.
//
// Reading: openRead reads the file in pieces (DefaultPieceSize, or the size
// setPieceSize gives) through one buffer the object reuses, so that what a
// reading holds does not grow with the file; a line, field or number that
// crosses a piece's end is still read whole (the buffer then holds it whole).
// CR ends a line and an LF directly after it is skipped; a lone LF is an
// ordinary byte; byte 26 is the end of the file for atEnd, readText, skipLine
// and readNumber, while readChar returns it and moves on.
//
// Views of the read bytes (readNumber's text, readUpTo, peekLine,
// bufferedBeforeEnd, passedBytes) are valid until the object next reads a
// piece, which may move the bytes it holds (bufferMoves then counts one
// more), or is opened or closed. The bytes from the place keepFrom names on
// stay held (moved, never dropped) until keepFrom names another: a reader
// that goes back (seek) or looks at what it passed keeps them so.
//
// Writing: what is written stays in the object's buffer until close, which
// puts it in place in one step, so that a file never holds half of what was
// written:
//   - create: the file is replaced atomically by what was written (a staging
//     copy of its own, "a1.yyy." and six random characters, synced, renamed
//     over the file, directory synced);
//   - openAppend: the file is replaced atomically by its old content with
//     what was written placed before its first byte 26 (at its end when it
//     has none), where every reader sees it; the old bytes are copied inside
//     the system, never held in memory;
//   - createStaging: a staging copy of its own, synced on close, which then
//     takes its name; replaceFileWith then renames it over a master file.
// Failures of the writing itself (no space, a read-only directory) therefore
// surface at close, or at the open that closes the object first. A staging
// copy that fails on its way is removed. An openAppend to which nothing was
// written leaves the file untouched at close.
// The printer ("LPT1" in any case) is different: every write operation passes
// its bytes to the PrinterPort at once, and close does nothing but change the
// object's state.
//
// Every failure throws FileFailure with the code the program shows and the
// caller's source location as its place. A file whose name the folder holds
// twice, in letters of two cases, fails whatever is done to it with 5, the
// cause naming both (see FileSystem).
class TextFile {
public:
    enum class State { Closed, Reading, Writing };

    // The bytes one read of the seam asks for.
    static constexpr std::size_t DefaultPieceSize = 256 * 1024;
    static constexpr std::size_t NoPlace = static_cast<std::size_t>(-1);
    // Bytes of a number text that readNumber and readInteger keep.
    static constexpr std::size_t NumberTextLimit = 64;
    static constexpr std::size_t IntegerTextLimit = 32;
    // A byte of this value or less ends a number text; below it, it is
    // skipped before one.
    static constexpr unsigned char LastSeparatorByte = 32;

    TextFile(FileSystem& fileSystem, PrinterPort& printer);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // The piece size of the reads to come (at least 1; the tests take a few
    // bytes, so that every crossing of a piece's end is tried).
    void setPieceSize(std::size_t bytes) { pieceSize_ = bytes == 0 ? 1 : bytes; }
    std::size_t pieceSize() const { return pieceSize_; }

    // Missing file: 2. An open object is closed first.
    void openRead(std::string_view name, std::source_location at = std::source_location::current());
    // As openRead, with the read position at byte `offset` of the file (the
    // seam's seek): the bytes before it are never read, so the readers stop
    // only at a byte 26 at or after it; the caller names a place before the
    // file's first byte 26. A failure of the seek fails as a read does.
    void openReadAt(std::string_view name, std::size_t offset,
                    std::source_location at = std::source_location::current());
    // As openRead, for a reader to which a missing file is an empty one:
    // false, and the object stays closed. Any other failure fails as there.
    bool openReadIfPresent(std::string_view name, std::source_location at = std::source_location::current());
    // Read-only or hidden file: 5. An open object is closed first.
    void create(std::string_view name, std::source_location at = std::source_location::current());
    // Missing file: 2; read-only file: 5. An open object is closed first.
    void openAppend(std::string_view name, std::source_location at = std::source_location::current());
    // A staging copy of its own; `name` is the stem its name starts from.
    void createStaging(std::string_view name, std::source_location at = std::source_location::current());
    // Not open: 103. A file open for writing is put in place (see above);
    // the object is closed even when that fails.
    void close(std::source_location at = std::source_location::current());
    // Deletes the file (an open object is closed first). Missing: 2; read-only: 5.
    void erase(std::source_location at = std::source_location::current());
    // Renames the file (an open object is closed first) and takes the new name.
    // Existing target: 5; missing file: 2.
    void renameTo(std::string_view newName, std::source_location at = std::source_location::current());
    // Renames this closed (staging) file over `master` atomically, keeping the
    // master's attributes, and syncs the directory. Missing staging file: 2;
    // read-only master: 5 (the staging file is removed).
    void replaceFileWith(std::string_view master, std::source_location at = std::source_location::current());
    // Replaces the attribute set of the object's named file (the name of its
    // last open or assign). A missing file is left as it is; any other
    // failure of the call fails with its own code (101 for a full disk).
    void setAttributes(int attributes, std::source_location at = std::source_location::current());
    // Names the file (closing an open object first), then sets its attributes:
    // the protocol step that comes before the file is opened.
    void setAttributes(std::string_view name, int attributes,
                       std::source_location at = std::source_location::current());
    // Gives the object a file name without opening it (an open object is
    // closed first), for erase, renameTo and setAttributes.
    void assign(std::string_view name, std::source_location at = std::source_location::current());

    unsigned char readChar(std::source_location at = std::source_location::current());
    std::string readText(std::size_t capacity = 255,
                         std::source_location at = std::source_location::current());
    void skipLine(std::source_location at = std::source_location::current());
    // skipLine until the file is at its end or stands at a line that begins
    // with `first`: the same positions, in one loop.
    void skipLinesNotStartingWith(unsigned char first,
                                  std::source_location at = std::source_location::current());
    // Every line of the whole file from the read position on that begins
    // with `first`, in order, whatever the readers stop at: here a line
    // begins at the start of the file and after every CR, every LF (after a
    // CR or alone) and every byte 26. For each, the read position is put at
    // its first byte (the readers then see up to the next byte 26) and
    // `visit` runs; what it reads does not change where the next line is
    // looked for. Afterwards the file stands at its physical end.
    void visitLinesBeginningWith(unsigned char first, const std::function<void()>& visit,
                                 std::source_location at = std::source_location::current());
    // Not a number (mark bytes count as part of the number text), or a value
    // a double cannot hold: 106. Nothing to take: 0.
    double readNumber(std::source_location at = std::source_location::current());
    // readNumber, which also gives the text it took: a view (see above;
    // empty where there was nothing to take).
    double readNumber(std::string_view& text, std::source_location at = std::source_location::current());
    // readNumber for a reader that learns of a damaged number as a value:
    // where readNumber fails, nothing, with `damage` the failure readNumber
    // throws; the text is taken all the same (the read position is where
    // readNumber fails). readNumber is built on it.
    std::optional<double> readNumberIfOne(std::string_view& text, std::optional<FileFailure>& damage,
                                          std::source_location at = std::source_location::current());
    // readNumber's own reading of a number among held bytes: where `bytes`
    // (from the read position on, up to the end of the file or what is
    // held) start with the separators readNumber skips and a number that
    // lies whole among them, a separator after it, how many bytes readNumber
    // moves over, the text it takes, its value and the decimals with which
    // formatAmount writes that text (readNumberFrom); 0 (and readNumber then
    // reads on) where not. Terminated: `bytes` are not empty and end with a
    // separator (a line's CR), so the scan looks for the end of its digits
    // alone.
    template <number_scan::TextEnd End = number_scan::TextEnd::Bounded>
    static std::size_t numberAtStartOf(std::string_view bytes, std::string_view& text, double& value,
                                       int& formattedDecimals) {
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        if (End == number_scan::TextEnd::Bounded && begin == end) return 0;
        const char* p = begin;
        while (static_cast<unsigned char>(*p) <= LastSeparatorByte) {
            if (++p == end) return 0;
        }
        const std::size_t length = readNumberFrom<End>(std::string_view(p, static_cast<std::size_t>(end - p)),
                                                       value, formattedDecimals);
        // A Terminated number always ends before the last byte.
        const bool reachesEnd =
            End == number_scan::TextEnd::Bounded && length >= static_cast<std::size_t>(end - p);
        if (length == 0 || length > NumberTextLimit || reachesEnd ||
            static_cast<unsigned char>(p[length]) > LastSeparatorByte)
            return 0;
        text = std::string_view(p, length);
        return static_cast<std::size_t>(p - begin) + length;
    }
    // The number text readInteger takes among held bytes: where `bytes`
    // (from the read position on) start with the separators it skips and a
    // text that ends among them, a separator after it, how many bytes it
    // moves over and the text (at most `limit` bytes of it); 0 (and
    // readInteger then reads on) where not.
    static std::size_t numberTextAtStartOf(std::string_view bytes, std::size_t limit,
                                           std::string_view& text) {
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        const char* start = begin;
        while (start < end && static_cast<unsigned char>(*start) <= LastSeparatorByte) ++start;
        const char* stop = start;
        while (stop < end && !(static_cast<unsigned char>(*stop) <= LastSeparatorByte)) ++stop;
        if (stop == end) return 0;
        text = std::string_view(start, std::min(static_cast<std::size_t>(stop - start), limit));
        return static_cast<std::size_t>(stop - begin);
    }
    // As readNumber, for a 32-bit integer (no point, no exponent).
    std::int32_t readInteger(std::source_location at = std::source_location::current());
    // readInteger for a reader that passes over a damaged number: the text
    // is taken all the same, and one that is not an integer gives nothing
    // where readInteger fails with 106.
    std::optional<std::int32_t> readIntegerIfOne(std::source_location at = std::source_location::current());
    bool atEnd(std::source_location at = std::source_location::current());

    void writeText(std::string_view text, int width = 0,
                   std::source_location at = std::source_location::current());
    void writeChar(unsigned char byte, std::source_location at = std::source_location::current());
    void writeInteger(std::int32_t value, std::source_location at = std::source_location::current());
    void writeAmount(double amount, int width, int decimals,
                     std::source_location at = std::source_location::current());
    void writeLineEnd(std::source_location at = std::source_location::current());

    const std::string& name() const { return name_; }
    State state() const { return state_; }
    bool isPrinter() const { return printer_; }
    // The whole rest of a file open for reading, up to the physical end: a
    // byte 26 and what follows it are included, so a reader that keeps to
    // the rules above stops at the first byte 26. For the small files and
    // the readers that take a file whole: the buffer then holds all of it
    // (and reads no piece again, so the view lasts until the object is
    // opened or closed). Empty when the object is not open for reading.
    std::string_view unread();
    // The bytes held from the read position up to the first byte 26 (where
    // the readers stop) or the end of what is held: a part of what follows.
    std::string_view bufferedBeforeEnd(std::source_location at = std::source_location::current());
    // Reads one more piece into what bufferedBeforeEnd gives; false where
    // that already reaches the first byte 26 or the end of the file.
    bool bufferMore(std::source_location at = std::source_location::current());
    // Reads up to the next `stop` byte before the end of the file (the first
    // byte 26), which is consumed, and gives the bytes before it; where none
    // comes, the bytes to that end, where the read position is left.
    std::string_view readUpTo(unsigned char stop, std::source_location at = std::source_location::current());
    // The line at the read position up to (not including) its CR or the
    // end of the file, without moving. Empty at the end.
    std::string_view peekLine(std::source_location at = std::source_location::current());
    // The next byte before the end of the file, without moving; nothing at
    // the end.
    std::optional<unsigned char> peekByte(std::source_location at = std::source_location::current());
    // The line at the read position where it lies whole among the held
    // bytes (one more piece is read for it at most): `text`, its bytes before
    // its CR, and `length`, how many bytes skipLine passes over from the read
    // position (the CR and an LF after it included). False where no CR comes
    // before the end of what is then held or of the file: the line is then
    // read by the other readers. The held bytes may move (bufferMoves).
    struct HeldLine {
        std::string_view text;
        std::size_t length = 0;
    };
    bool holdLine(HeldLine& line, std::source_location at = std::source_location::current()) {
        // Nearly every line lies whole among the held bytes already.
        return (state_ == State::Reading && lineAmongHeld(line)) || holdLineReadingOn(line, at);
    }
    // Moves the read position forward by `count` of the bytes bufferedBeforeEnd
    // or holdLine gave (at most to their end): for a reader that took them
    // there.
    void passHeld(std::size_t count) { readPosition_ += count; }
    // Moves the read position forward by `count` bytes (at most to the end);
    // the bytes passed over stay held only where keepFrom names them.
    void advance(std::size_t count, std::source_location at = std::source_location::current());
    // Moves the read position to `position`, back as well as forward: back
    // no further than what is held (keepFrom), at most to what is held.
    void seek(std::size_t position);
    std::size_t position() const { return readPosition_; }
    // The size of a file open for reading (0 where the seam cannot tell).
    std::size_t fileSize() const;
    // Keeps the bytes from `position` (at or after what is held) until the
    // next keepFrom; NoPlace keeps none but those from the read position.
    void keepFrom(std::size_t position) { keepFrom_ = position; }
    // How many times the held bytes have moved: views taken before a change
    // are no longer valid.
    std::uint64_t bufferMoves() const { return bufferMoves_; }
    // Whether a reader that passed over the bytes from `from` (held) to the
    // read position line by line (skipLine) would have met a line that
    // begins with `first`, or the end of the file (a byte 26).
    bool passedLineBeginningWith(std::size_t from, unsigned char first) const;
    // The bytes from `from` (held) to the read position.
    std::string_view heldSince(std::size_t from) const;
    // heldSince without the line end the reading stopped after.
    std::string_view passedBytes(std::size_t from) const;

private:
    enum class WriteKind { Replace, Append, Staging, Printer };

    void closeIfOpen(const std::source_location& at);
    bool startPrinter();
    // The start of create and openAppend: the file closed and named, no
    // bytes held. False for the printer, which is then started; otherwise
    // the file's attributes (`exists` false for a missing file).
    bool startDiskWrite(std::string_view name, bool& exists, int& attributes, const std::source_location& at);
    void requireReading(const std::source_location& at);
    void requireWriting(const std::source_location& at);
    void put(std::string_view bytes, const std::source_location& at);
    FileFailure failure(int code, std::string cause, const std::source_location& at) const;
    [[noreturn]] void fail(int code, std::string cause, const std::source_location& at) const;
    // `path`: the file the failed call was on, when it is not the object's own.
    [[noreturn]] void failErrno(int error, std::string_view operation, const std::source_location& at,
                                const std::string* path = nullptr) const;
    enum class Missing { Fails, Allowed };
    bool startReading(std::string_view name, Missing missing, const std::source_location& at,
                      std::size_t offset = 0);
    // Reads the next piece behind the held bytes, first dropping those
    // before the read position and keepFrom; false at the end of the file,
    // where the handle is given back.
    bool readPiece(const std::source_location& at);
    void releaseHandle();
    void releaseBuffer();
    const char* byteAddress(std::size_t position) const { return buffer_.get() + (position - bufferStart_); }
    unsigned char byteAt(std::size_t position) const {
        return static_cast<unsigned char>(*byteAddress(position));
    }
    // Where the readers stop among the held bytes: the first byte 26 at or
    // after the read position, or the end of what is held.
    std::size_t heldEnd() const { return endByte_ != NoPlace ? endByte_ : bufferedEnd_; }
    // True when `position` lies before the end of the file, reading pieces
    // as far as that takes.
    bool available(std::size_t position, const std::source_location& at) {
        return position < heldEnd() || readUpToPlace(position, at);
    }
    bool readUpToPlace(std::size_t position, const std::source_location& at);
    // Where the line whose CR stands at `carriageReturn` (held) ends for
    // skipLine: after the CR, and after an LF that follows it wherever that
    // lies (where the CR ends what is held, the read position is put after
    // it and a piece read).
    std::size_t afterLineEnd(std::size_t carriageReturn, const std::source_location& at);
    // 1 where the byte after the CR at `carriageReturn` (held, and the byte
    // after it too) is an LF, which belongs to the line end; else 0.
    std::size_t lineFeedAfter(std::size_t carriageReturn) const {
        return byteAt(carriageReturn + 1) == LineFeed ? 1 : 0;
    }
    // holdLine among the bytes held now: the line at the read position where
    // its CR and the byte after it are held, so that its line end is known
    // without reading.
    bool lineAmongHeld(HeldLine& line) const {
        if (readPosition_ >= heldEnd()) return false;
        const char* const begin = byteAddress(readPosition_);
        const void* found = std::memchr(begin, CarriageReturn, heldEnd() - readPosition_);
        if (found == nullptr || static_cast<const char*>(found) + 1 >= byteAddress(bufferedEnd_))
            return false;
        line.text =
            std::string_view(begin, static_cast<std::size_t>(static_cast<const char*>(found) - begin));
        line.length = line.text.size() + 1 + lineFeedAfter(readPosition_ + line.text.size());
        return true;
    }
    // holdLine where the line or its line end reaches the end of what is
    // held: one more piece read for it.
    bool holdLineReadingOn(HeldLine& line, const std::source_location& at);
    // The first `byte` from `from` before min(`bound`, the end of the file),
    // else that place. `keep`: the bytes passed stay held (else the read
    // position moves on with the search).
    std::size_t findBeforeEnd(unsigned char byte, std::size_t from, std::size_t bound, bool keep,
                              const std::source_location& at);
    void writeOut(const std::string& written, const std::source_location& at);
    int attributesOf(const std::string& path, bool& exists, const std::source_location& at);
    void findLogicalEnd();
    std::string_view takeNumberText(std::size_t limit, const std::source_location& at);

    FileSystem& fileSystem_;
    PrinterPort& printerPort_;
    std::string name_;
    State state_ = State::Closed;
    WriteKind writeKind_ = WriteKind::Replace;
    bool printer_ = false;
    std::string content_;  // what was written (for an append, the new bytes alone)
    // read: the held bytes of the file, [bufferStart_, bufferedEnd_), in one
    // reused buffer of bufferCapacity_ bytes
    std::size_t pieceSize_ = DefaultPieceSize;
    FileHandle readHandle_;  // closes itself
    bool physicalEnd_ = false;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferCapacity_ = 0;
    std::size_t bufferStart_ = 0;
    std::size_t bufferedEnd_ = 0;
    std::size_t keepFrom_ = NoPlace;
    std::uint64_t bufferMoves_ = 0;
    std::size_t readPosition_ = 0;
    // The first byte 26 among the held bytes at or after endSearchFrom_
    // (NoPlace: none up to bufferedEnd_); endSearchFrom_ <= readPosition_.
    std::size_t endByte_ = NoPlace;
    std::size_t endSearchFrom_ = 0;
};

// True when `name` names the printer device ("LPT1" in any letter case).
bool isPrinterName(std::string_view name);

// The stem of the staging copies of the rewrites ("a1.yyy." and six random
// characters).
inline constexpr std::string_view StagingFileName = "a1.yyy";

}  // namespace invoicedesk
