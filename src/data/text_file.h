#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/file_system.h"
#include "system/printer_port.h"

namespace invoicedesk {

// The one kind of file object for every data file and for the printer.
//
// Reading: openRead loads the whole file; the byte rules then work in memory.
// CR ends a line and an LF directly after it is skipped; a lone LF is an
// ordinary byte; byte 26 is the end of the file for atEnd, readText, skipLine
// and readNumber, while readChar returns it and moves on.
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

    TextFile(FileSystem& fileSystem, PrinterPort& printer);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Missing file: 2. An open object is closed first.
    void openRead(std::string_view name, std::source_location at = std::source_location::current());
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
    // readNumber, which also gives the text it took: a view of the loaded
    // bytes, valid until the object is next opened or closed (empty where
    // there was nothing to take).
    double readNumber(std::string_view& text, std::source_location at = std::source_location::current());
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
    // The bytes of a file open for reading not yet read (for the readers that view them in place),
    // up to the physical end: a byte 26 and what follows it are included, so
    // a reader that keeps to the rules above stops at the first byte 26.
    // Empty when the object is not open for reading.
    std::string_view unread() const;
    // unread() up to the first byte 26 after the read position (where the
    // readers stop), or to the end where there is none.
    std::string_view unreadBeforeEnd() const;
    // True when a byte 26 lies between the read position and the physical
    // end (the readers stop at it); false also when not open for reading.
    bool endOfFileByteAhead() const { return state_ == State::Reading && logicalEnd_ < loadedSize_; }
    // Moves the read position forward by `count` bytes (at most to the end).
    void advance(std::size_t count);
    // Moves the read position to `position` (at most the end), back as well
    // as forward: for a reader that gives up on what it read.
    void seek(std::size_t position);
    std::size_t position() const { return readPosition_; }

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
    [[noreturn]] void fail(int code, std::string cause, const std::source_location& at) const;
    // `path`: the file the failed call was on, when it is not the object's own.
    [[noreturn]] void failErrno(int error, std::string_view operation, const std::source_location& at,
                                const std::string* path = nullptr) const;
    enum class Missing { Fails, Allowed };
    // Reads the whole file into the loaded bytes; false for a missing file
    // where that is allowed.
    bool loadWholeFile(Missing missing, const std::source_location& at);
    bool startReading(std::string_view name, Missing missing, const std::source_location& at);
    void readWholeFile(int handle, std::size_t capacity, const std::source_location& at);
    void releaseLoaded();
    std::string_view loadedBytes() const { return std::string_view(loadedData_, loadedSize_); }
    void writeOut(const std::string& written, const std::source_location& at);
    int attributesOf(const std::string& path, bool& exists, const std::source_location& at);
    void findLogicalEnd();
    std::size_t nextLineEnd() const;
    std::string_view takeNumberText(std::size_t limit);

    FileSystem& fileSystem_;
    PrinterPort& printerPort_;
    std::string name_;
    State state_ = State::Closed;
    WriteKind writeKind_ = WriteKind::Replace;
    bool printer_ = false;
    std::string content_;  // what was written (for an append, the new bytes alone)
    // read: the whole file, read into one buffer
    std::unique_ptr<char[]> loaded_;
    const char* loadedData_ = nullptr;
    std::size_t loadedSize_ = 0;
    std::size_t readPosition_ = 0;
    std::size_t logicalEnd_ = 0;  // first byte 26 at or after the read position, or the size
};

// True when `name` names the printer device ("LPT1" in any letter case).
bool isPrinterName(std::string_view name);

// The stem of the staging copies of the rewrites ("a1.yyy." and six random
// characters).
inline constexpr std::string_view StagingFileName = "a1.yyy";

}  // namespace invoicedesk
