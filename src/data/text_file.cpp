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

constexpr std::size_t ReadChunkSize = 64 * 1024;
// Bytes of a number text that readNumber and readInteger keep.
constexpr std::size_t NumberTextLimit = 64;
constexpr std::size_t IntegerTextLimit = 32;
// A byte of this value or less ends a number text; below it, it is skipped
// before one.
constexpr unsigned char LastSeparatorByte = 32;
constexpr char LineEnd[] = {static_cast<char>(CarriageReturn), static_cast<char>(LineFeed)};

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
    closeIfOpen(at);
    name_ = name;
}

void TextFile::openRead(std::string_view name, std::source_location at) {
    startReading(name, Missing::Fails, at);
}

bool TextFile::openReadIfPresent(std::string_view name, std::source_location at) {
    return startReading(name, Missing::Allowed, at);
}

bool TextFile::startReading(std::string_view name, Missing missing, const std::source_location& at) {
    closeIfOpen(at);
    name_ = name;
    printer_ = false;
    content_.clear();
    if (!loadWholeFile(missing, at)) return false;
    readPosition_ = 0;
    findLogicalEnd();
    state_ = State::Reading;
    return true;
}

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
    releaseLoaded();
    readPosition_ = 0;
    logicalEnd_ = 0;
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
    const int error = fileSystem_.getAttributes(name_, attributes);
    exists = error == 0;
    if (error != 0 && error != ENOENT) {
        fileSystem_.remove(staging);
        failErrno(error, "attributes of " + name_, at);
    }
    if (const StagingError failure = putInPlace(fileSystem_, staging, name_, exists, attributes))
        failErrno(failure.error, failure.operation, at);
}

bool TextFile::loadWholeFile(Missing missing, const std::source_location& at) {
    releaseLoaded();
    FileHandle handle;
    if (const int error = fileSystem_.openRead(name_, handle)) {
        if (error == ENOENT && missing == Missing::Allowed) return false;
        failErrno(error, "open " + name_, at);
    }
    std::size_t expected = 0;
    const bool sizeKnown = fileSystem_.fileSize(handle.id(), expected) == 0;
    // Room is made for the whole file at once (and the read that finds its
    // end), so that it is not copied as it grows; the reads fill it.
    readWholeFile(handle.id(), sizeKnown ? expected + ReadChunkSize : 0, at);
    if (const int error = handle.close()) {
        releaseLoaded();
        failErrno(error, "close " + name_, at);
    }
    return true;
}

void TextFile::readWholeFile(int handle, std::size_t capacity, const std::source_location& at) {
    std::size_t got = 0;
    do {
        if (capacity - loadedSize_ < ReadChunkSize) {
            const std::size_t grown = std::max(capacity * 2, loadedSize_ + ReadChunkSize);
            auto buffer = std::make_unique_for_overwrite<char[]>(grown);
            if (loadedSize_ > 0) std::memcpy(buffer.get(), loaded_.get(), loadedSize_);
            loaded_ = std::move(buffer);
            capacity = grown;
        } else if (loaded_ == nullptr) {
            loaded_ = std::make_unique_for_overwrite<char[]>(capacity);
        }
        loadedData_ = loaded_.get();
        const int error = fileSystem_.read(handle, loaded_.get() + loadedSize_, capacity - loadedSize_, got);
        if (error != 0) {
            releaseLoaded();
            failErrno(error, "read " + name_, at);
        }
        loadedSize_ += got;
    } while (got > 0);
}

void TextFile::releaseLoaded() {
    loaded_.reset();
    loadedData_ = nullptr;
    loadedSize_ = 0;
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
    const int error = fileSystem_.getAttributes(target, attributes);
    const bool exists = error == 0;
    if (error != 0 && error != ENOENT) {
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

void TextFile::findLogicalEnd() {
    const std::size_t end = loadedBytes().find(static_cast<char>(EndOfFileByte), readPosition_);
    logicalEnd_ = end == std::string_view::npos ? loadedSize_ : end;
}

unsigned char TextFile::readChar(std::source_location at) {
    requireReading(at);
    if (readPosition_ >= loadedSize_) return EndOfFileByte;
    const auto byte = static_cast<unsigned char>(loadedData_[readPosition_]);
    ++readPosition_;
    // readChar alone moves past a byte 26; the readers then see what follows.
    if (readPosition_ > logicalEnd_) findLogicalEnd();
    return byte;
}

std::size_t TextFile::nextLineEnd() const {
    const char* begin = loadedData_ + readPosition_;
    const void* found = std::memchr(begin, CarriageReturn, logicalEnd_ - readPosition_);
    return found == nullptr ? logicalEnd_
                            : static_cast<std::size_t>(static_cast<const char*>(found) - loadedData_);
}

std::string TextFile::readText(std::size_t capacity, std::source_location at) {
    requireReading(at);
    const std::size_t count = std::min(nextLineEnd() - readPosition_, capacity);
    std::string text(loadedBytes().substr(readPosition_, count));
    readPosition_ += count;
    return text;
}

void TextFile::skipLine(std::source_location at) {
    requireReading(at);
    const std::size_t lineEnd = nextLineEnd();
    if (lineEnd == logicalEnd_) {
        readPosition_ = logicalEnd_;
        return;
    }
    readPosition_ = lineEnd + 1;
    if (readPosition_ < loadedSize_ && static_cast<unsigned char>(loadedData_[readPosition_]) == LineFeed) {
        ++readPosition_;
    }
}

void TextFile::skipLinesNotStartingWith(unsigned char first, std::source_location at) {
    requireReading(at);
    std::size_t position = readPosition_;
    while (position < logicalEnd_ && static_cast<unsigned char>(loadedData_[position]) != first) {
        const void* found = std::memchr(loadedData_ + position, CarriageReturn, logicalEnd_ - position);
        if (found == nullptr) {
            position = logicalEnd_;
            break;
        }
        position = static_cast<std::size_t>(static_cast<const char*>(found) - loadedData_) + 1;
        if (position < loadedSize_ && static_cast<unsigned char>(loadedData_[position]) == LineFeed)
            ++position;
    }
    readPosition_ = position;
}

void TextFile::visitLinesBeginningWith(unsigned char first, const std::function<void()>& visit,
                                       std::source_location at) {
    requireReading(at);
    const auto startsLine = [this](std::size_t position) {
        if (position == 0) return true;
        const auto before = static_cast<unsigned char>(loadedData_[position - 1]);
        return before == CarriageReturn || before == LineFeed || before == EndOfFileByte;
    };
    const std::string_view bytes = loadedBytes();
    std::size_t from = readPosition_;
    // The first byte 26 at or after the line in hand, found again only once
    // a line lies past it: one pass over the file in all.
    std::size_t endByte = from;
    bool endByteFound = false;
    while (from < loadedSize_) {
        const void* found = std::memchr(loadedData_ + from, first, loadedSize_ - from);
        if (found == nullptr) break;
        const auto position = static_cast<std::size_t>(static_cast<const char*>(found) - loadedData_);
        from = position + 1;
        if (!startsLine(position)) continue;
        if (!endByteFound || endByte < position) {
            endByte = std::min(bytes.find(static_cast<char>(EndOfFileByte), position), loadedSize_);
            endByteFound = true;
        }
        readPosition_ = position;
        logicalEnd_ = endByte;
        visit();
    }
    readPosition_ = loadedSize_;
    logicalEnd_ = loadedSize_;
}

// A view into the loaded bytes: valid until the object is next opened or closed.
std::string_view TextFile::takeNumberText(std::size_t limit) {
    auto byteAt = [this](std::size_t i) { return static_cast<unsigned char>(loadedData_[i]); };
    while (readPosition_ < logicalEnd_ && byteAt(readPosition_) <= LastSeparatorByte) ++readPosition_;
    const std::size_t start = readPosition_;
    while (readPosition_ < logicalEnd_ && byteAt(readPosition_) > LastSeparatorByte) ++readPosition_;
    return loadedBytes().substr(start, std::min(readPosition_ - start, limit));
}

double TextFile::readNumber(std::source_location at) {
    std::string_view text;
    return readNumber(text, at);
}

double TextFile::readNumber(std::string_view& text, std::source_location at) {
    requireReading(at);
    const auto isSeparator = [](char c) { return static_cast<unsigned char>(c) <= LastSeparatorByte; };
    const char* const end = loadedData_ + logicalEnd_;
    const char* start = loadedData_ + readPosition_;
    while (start < end && isSeparator(*start)) ++start;
    // The common form is read, value and all, as its bytes are passed; where
    // it ends the number text, nothing is read twice.
    double value = 0;
    const std::size_t common =
        readCommonDecimal(std::string_view(start, static_cast<std::size_t>(end - start)), value);
    const char* const after = start + common;
    if (common > 0 && (after == end || isSeparator(*after))) {
        readPosition_ = static_cast<std::size_t>(after - loadedData_);
        text = std::string_view(start, common);
        return value;
    }
    readPosition_ = static_cast<std::size_t>(start - loadedData_);
    text = takeNumberText(NumberTextLimit);
    value = 0;
    if (!text.empty() && !parseNumber(text, value))
        fail(failure_code::InvalidNumericFormat, "not a number: " + std::string(text), at);
    return value;
}

std::int32_t TextFile::readInteger(std::source_location at) {
    requireReading(at);
    const std::string_view text = takeNumberText(IntegerTextLimit);
    if (text.empty()) return 0;
    const std::optional<std::int32_t> value = parseInteger(text);
    if (!value) fail(failure_code::InvalidNumericFormat, "not an integer: " + std::string(text), at);
    return *value;
}

std::optional<std::int32_t> TextFile::readIntegerIfOne(std::source_location at) {
    requireReading(at);
    const std::string_view text = takeNumberText(IntegerTextLimit);
    if (text.empty()) return 0;
    return parseInteger(text);
}

bool TextFile::atEnd(std::source_location at) {
    requireReading(at);
    return readPosition_ >= logicalEnd_;
}

std::string_view TextFile::unread() const {
    if (state_ != State::Reading) return {};
    return loadedBytes().substr(readPosition_);
}

std::string_view TextFile::unreadBeforeEnd() const {
    if (state_ != State::Reading) return {};
    return loadedBytes().substr(readPosition_, logicalEnd_ - readPosition_);
}

void TextFile::seek(std::size_t position) {
    if (state_ != State::Reading) return;
    readPosition_ = std::min(position, loadedSize_);
    findLogicalEnd();
}

void TextFile::advance(std::size_t count) {
    if (state_ != State::Reading) return;
    readPosition_ = std::min(readPosition_ + std::min(count, loadedSize_), loadedSize_);
    if (readPosition_ > logicalEnd_) findLogicalEnd();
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

void TextFile::fail(int code, std::string cause, const std::source_location& at) const {
    throw FileFailure(code, name_, std::move(cause), at);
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
            if (named == nullptr || fileSystem_.namesAlike(*named, names) != 0 || names.size() < 2) continue;
            reason = "the books hold both " + listOfNames(names);
            break;
        }
    }
    fail(failureCodeFromErrno(error), std::string(operation) + ": " + reason, at);
}

}  // namespace invoicedesk
