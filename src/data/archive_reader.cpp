#include "data/archive_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "data/field_reading.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "system/file_failure.h"

namespace invoicedesk {

namespace {

// The fields of header line 2 before its repeated invoice number.
constexpr std::size_t HeaderLineTwoFieldCount = HeaderLineTwoFields.size();

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A whole number, blanks around it allowed: the repeated invoice number.
bool isWholeNumber(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back())) text.remove_suffix(1);
    return !text.empty() && parseInteger(text).has_value();
}

// Where the parts of header line 2 lie, as every reader of it takes them,
// counted from the line's start.
struct HeaderLineTwoParts {
    // Each field's bytes before its FieldEnd (fieldText gives what it holds).
    std::array<std::string_view, HeaderLineTwoFieldCount> fields;
    // After the line end that ends it (where skipLine leaves the file).
    std::size_t end = 0;
    // A CR ends it, not the end of the file.
    bool lineEnded = false;
    // Why the line does not read (empty: it does): the cause of the 106.
    std::string damage;
    // The parts were looked for up to the end of the bytes given: with more
    // of the file, they may lie otherwise.
    bool reachedEnd = false;
};

// Header line 2 in `rest` (the bytes from its start to the end of the file
// or the first byte 26, where the readers stop): the fields of
// HeaderLineTwoFields, each up to its FieldEnd, which may hold a CR but never
// runs into a line that begins with RecordMark nor past a byte 26; then the
// repeated number. Where a whole number follows the last field's FieldEnd
// (up to the next FieldEnd, CR or end), it is the number and the rest of the
// line is passed over. Otherwise (a salesman typed with byte 250 in it) the
// salesman runs up to the last FieldEnd before the line end that is followed
// by a whole number up to that line end. A line cut off by the end of the
// file (or a byte 26) reads as the readers read there: the rest empty, the
// number 0. A line that holds no number so placed, or whose fields run into
// the next record, does not read: `damage` says why.
HeaderLineTwoParts locateHeaderLineTwo(std::string_view rest) {
    HeaderLineTwoParts parts;
    const auto find = [rest, &parts](unsigned char byte, std::size_t from, std::size_t to) {
        const void* found = from < to ? std::memchr(rest.data() + from, byte, to - from) : nullptr;
        if (found == nullptr && to == rest.size()) parts.reachedEnd = true;
        return found == nullptr ? to
                                : static_cast<std::size_t>(static_cast<const char*>(found) - rest.data());
    };
    const auto byteAt = [rest, &parts](std::size_t at) {
        if (at >= rest.size()) parts.reachedEnd = true;
        return at < rest.size() ? static_cast<unsigned char>(rest[at]) : EndOfFileByte;
    };
    // After the line end that starts at the CR `at` (its LF skipped).
    const auto afterLineEnd = [&](std::size_t at) { return byteAt(at + 1) == LineFeed ? at + 2 : at + 1; };
    std::size_t at = 0;
    for (std::size_t field = 0; field < HeaderLineTwoFieldCount; ++field) {
        const std::size_t end = find(FieldEnd, at, rest.size());
        for (std::size_t cr = find(CarriageReturn, at, end); cr < end;
             cr = find(CarriageReturn, cr + 1, end)) {
            if (byteAt(afterLineEnd(cr)) == RecordMark) {
                parts.damage = "header line 2 ends before its nine fields";
                return parts;
            }
        }
        parts.fields[field] = rest.substr(at, end - at);
        if (end == rest.size()) {  // cut off by the end of the file
            parts.end = end;
            return parts;
        }
        at = end + 1;
    }
    const std::size_t salesmanStart = static_cast<std::size_t>(parts.fields.back().data() - rest.data());
    const std::size_t lineEnd = find(CarriageReturn, at, rest.size());
    const std::string_view afterFields = rest.substr(at, lineEnd - at);
    const std::string_view number = afterFields.substr(0, afterFields.find(static_cast<char>(FieldEnd)));
    const bool cutOff = afterFields.empty() && lineEnd == rest.size();
    if (!cutOff && !isWholeNumber(number)) {
        const std::size_t lastFieldEnd = afterFields.rfind(static_cast<char>(FieldEnd));
        if (lastFieldEnd == std::string_view::npos || !isWholeNumber(afterFields.substr(lastFieldEnd + 1))) {
            // Worded as the number reader words it.
            parts.damage = "not an integer: " + std::string(number);
            return parts;
        }
        parts.fields.back() = rest.substr(salesmanStart, at + lastFieldEnd - salesmanStart);
    }
    parts.end = lineEnd;
    if (lineEnd < rest.size()) {
        parts.lineEnded = true;
        parts.end = afterLineEnd(lineEnd);
    }
    return parts;
}

// An item line holding more than its two FieldEnds (a description typed with
// byte 250 in it): the code is its first field, the description runs up to
// its last FieldEnd, the one before its numbers.
struct OverfullItemFields {
    std::string_view productCode;
    std::string_view description;
    std::size_t end = 0;  // after the last FieldEnd
};

// `fields` are the bytes the field reader took for the code and the
// description of an item line (from after its quantity, both FieldEnds
// included); `restOfLine` what follows them up to the line's end. Nothing
// where the two fields ran over a line end or no FieldEnd follows them: the
// line holds just its two.
std::optional<OverfullItemFields> overfullItemFields(std::string_view fields, std::string_view restOfLine) {
    const auto fieldEnd = static_cast<char>(FieldEnd);
    // Nearly every item line holds no third FieldEnd: one look settles it.
    if (restOfLine.find(fieldEnd) == std::string_view::npos ||
        fields.find(static_cast<char>(CarriageReturn)) != std::string_view::npos)
        return std::nullopt;
    const std::size_t last = restOfLine.rfind(fieldEnd);
    const std::string_view line(fields.data(), fields.size() + last);
    const std::size_t first = line.find(fieldEnd);
    return OverfullItemFields{fieldText(line.substr(0, first)), fieldText(line.substr(first + 1)),
                              line.size() + 1};
}

// Header line 2 at the file's read position, more of the file read where
// its parts reach the end of what is held.
HeaderLineTwoParts locateHeaderLineTwo(TextFile& archive) {
    HeaderLineTwoParts parts = locateHeaderLineTwo(archive.bufferedBeforeEnd());
    while (parts.reachedEnd) {
        const bool more = archive.bufferMore();
        // Looked for again also where no more came: the held bytes may have moved.
        parts = locateHeaderLineTwo(archive.bufferedBeforeEnd());
        if (!more) break;
    }
    return parts;
}

// Reads through the archive's held bytes from the read position (up to the
// first byte 26 or the end of what is held), step by step as the file
// object's readers read: a step that reaches the end of those bytes is taken
// by the file object's own reader, which reads on (a piece, past a byte 26).
// The file's read position follows at sync(); a reader that moves the file
// itself in between calls sync() first.
class HeldBytes {
public:
    explicit HeldBytes(TextFile& file) : file_(file) {}

    std::optional<double> number(ArchiveNumber& number, std::optional<FileFailure>& damage) {
        hold();
        double value = 0;
        const std::size_t taken =
            TextFile::numberAtStartOf(held_.substr(at_), number.text, value, number.formattedDecimals);
        if (taken > 0) {
            at_ += taken;
            return value;
        }
        sync();
        const std::optional<double> read = file_.readNumberIfOne(number.text, damage);
        number.formattedDecimals = formattedDecimals(number.text);
        return read;
    }
    std::string_view field() {
        hold();
        if (at_ < held_.size()) {
            const void* found = std::memchr(held_.data() + at_, FieldEnd, held_.size() - at_);
            if (found != nullptr) {
                const std::size_t end =
                    static_cast<std::size_t>(static_cast<const char*>(found) - held_.data());
                const std::string_view bytes = held_.substr(at_, end - at_);
                at_ = end + 1;
                return fieldText(bytes);
            }
        }
        sync();
        return readFieldView(file_);
    }
    // The rest of the line from where the steps stand, up to its CR (what
    // the file object's peekLine gives there).
    std::string_view restOfLine() {
        hold();
        const void* found = std::memchr(held_.data() + at_, CarriageReturn, held_.size() - at_);
        if (found != nullptr)
            return held_.substr(
                at_, static_cast<std::size_t>(static_cast<const char*>(found) - held_.data()) - at_);
        sync();
        return file_.peekLine();
    }
    // The bytes from `from` (held, where the steps stood) up to where they stand.
    std::string_view since(std::size_t from) {
        if (holding_ && from >= start_) return held_.substr(from - start_, at_ - (from - start_));
        sync();
        return file_.heldSince(from);
    }
    // Moves the steps forward by `count` bytes of the line in hand.
    void skip(std::size_t count) {
        if (holding_ && at_ + count <= held_.size()) {
            at_ += count;
            return;
        }
        sync();
        file_.advance(count);
    }
    unsigned char byte() {
        hold();
        if (at_ < held_.size()) return static_cast<unsigned char>(held_[at_++]);
        sync();
        return file_.readChar();
    }
    // Where the steps stand, counted from the start of the file.
    std::size_t position() const { return holding_ ? start_ + at_ : file_.position(); }
    // The file's read position put where the steps stand.
    void sync() {
        if (holding_ && at_ > 0) file_.advance(at_);
        holding_ = false;
    }

private:
    void hold() {
        if (holding_) return;
        held_ = file_.bufferedBeforeEnd();
        start_ = file_.position();
        at_ = 0;
        holding_ = true;
    }

    TextFile& file_;
    bool holding_ = false;
    std::string_view held_;
    std::size_t start_ = 0;  // where held_ starts
    std::size_t at_ = 0;
};

}  // namespace

ArchiveReader::ArchiveReader(TextFile& archive, Missing missing) : archive_(archive) {
    if (missing == Missing::IsEmpty) {
        present_ = archive_.openReadIfPresent(ArchiveFileName);
    } else {
        archive_.openRead(ArchiveFileName);
    }
}

bool ArchiveReader::startNextRecord(std::string_view& accountNumber) {
    if (!present_) return false;
    // Every line that does not begin a record (the placeholder, the empty
    // line before each record, the lines of a record not read) is passed
    // over whole.
    archive_.keepFrom(TextFile::NoPlace);
    archive_.skipLinesNotStartingWith(RecordMark);
    if (archive_.atEnd()) return false;
    recordStart_ = archive_.position();
    // The record stays held while it is read: the export takes its bytes
    // and goes back to its start, and its views are taken again where a
    // piece read under them moved them.
    archive_.keepFrom(recordStart_);
    itemRead_ = endMarkRead_ = headerLineTwoEnded_ = false;
    archive_.readChar();
    accountNumber = readFieldView(archive_);
    return true;
}

void ArchiveReader::finishHeaderLineOne() {
    archive_.skipLine();
    itemsDone_ = false;
    grandTotalFollows_ = false;
    grandTotal_ = 0;
}

bool ArchiveReader::nextRecord(ArchiveHeaderLine& line) {
    if (!startNextRecord(line.accountNumber)) return false;
    const std::uint64_t moves = archive_.bufferMoves();
    line.invoiceNumber = archive_.readInteger();
    finishHeaderLineOne();
    if (archive_.bufferMoves() != moves) {
        // Read again from the held record start: nothing moves the second time.
        archive_.seek(recordStart_);
        archive_.readChar();
        line.accountNumber = readFieldView(archive_);
        archive_.readInteger();
        finishHeaderLineOne();
    }
    return true;
}

bool ArchiveReader::nextRecordAt(std::size_t start, ArchiveHeaderLine& line) {
    if (!present_) return false;
    archive_.keepFrom(TextFile::NoPlace);
    if (start > archive_.position()) archive_.advance(start - archive_.position());
    return nextRecord(line);
}

void ArchiveReader::reopenAt(std::size_t place) {
    archive_.openReadAt(ArchiveFileName, place);
    present_ = true;
    itemsDone_ = true;
    grandTotalFollows_ = false;
    grandTotal_ = 0;
}

void ArchiveReader::visitEveryInvoiceNumber(const std::function<void(std::optional<std::int32_t>)>& visit) {
    if (!present_) return;
    archive_.visitLinesBeginningWith(RecordMark, [this, &visit] {
        archive_.readChar();
        readFieldView(archive_);
        visit(archive_.readIntegerIfOne());
    });
}

void ArchiveReader::passOverHeaderLineTwo() {
    const HeaderLineTwoParts parts = locateHeaderLineTwo(archive_);
    if (parts.damage.empty()) {
        archive_.advance(parts.end);
    } else {
        archive_.skipLine();
    }
}

void ArchiveReader::readHeaderLineTwo(ArchiveHeader& header) {
    const HeaderLineTwoParts parts = locateHeaderLineTwo(archive_);
    if (!parts.damage.empty()) {
        throw FileFailure(failure_code::InvalidNumericFormat, archive_.name(), parts.damage,
                          std::source_location::current());
    }
    for (std::size_t index = 0; index < HeaderLineTwoFieldCount; ++index)
        (header.*HeaderLineTwoFields[index]).assign(fieldText(parts.fields[index]));
    // The repeated number is checked, not kept: header line 1's is the one
    // the readers go by.
    headerLineTwoEnded_ = parts.lineEnded;
    archive_.advance(parts.end);
}

bool ArchiveReader::itemLineFollows() {
    if (itemsDone_) return false;
    const std::optional<unsigned char> first = archive_.peekByte();
    return first && *first != CarriageReturn && *first != RecordMark;
}

bool ArchiveReader::nextItem(ArchiveItemText& item) {
    const ItemRead read = readNextItem(item);
    if (read == ItemRead::Damaged) throw *damage_;
    return read == ItemRead::Item;
}

ArchiveReader::ItemRead ArchiveReader::readNextItem(ArchiveItemText& item) {
    // The grand total after the last item is read when the record's items
    // are asked for again: the item before it is complete without it.
    if (grandTotalFollows_) {
        grandTotalFollows_ = false;
        itemsDone_ = true;
        std::string_view text;
        const std::optional<double> total = archive_.readNumberIfOne(text, damage_);
        if (!total) return ItemRead::Damaged;
        grandTotal_ = *total;
        endMarkRead_ = true;
        archive_.skipLine();
        return ItemRead::NoMore;
    }
    if (!itemLineFollows()) {
        itemsDone_ = true;
        return ItemRead::NoMore;
    }
    const std::size_t lineStart = archive_.position();
    const std::uint64_t moves = archive_.bufferMoves();
    if (!readItemLine(item)) return ItemRead::Damaged;
    if (archive_.bufferMoves() != moves) {
        // A piece read under the line moved it: read again from its start,
        // held, where nothing moves.
        archive_.seek(lineStart);
        readItemLine(item);
    }
    itemRead_ = true;
    grandTotalFollows_ = item.followedByEndMark;
    return ItemRead::Item;
}

bool ArchiveReader::readItemLine(ArchiveItemText& item) {
    HeldBytes bytes(archive_);
    const auto readNumber = [this, &bytes](ArchiveNumber& number) {
        const std::optional<double> value = bytes.number(number, damage_);
        number.value = value.value_or(0);
        return value.has_value();
    };
    if (!readNumber(item.quantity)) {
        bytes.sync();
        return false;
    }
    const std::size_t fieldsFrom = bytes.position();
    item.productCode = bytes.field();
    item.description = bytes.field();
    const std::string_view restOfLine = bytes.restOfLine();
    if (const std::optional<OverfullItemFields> overfull =
            overfullItemFields(bytes.since(fieldsFrom), restOfLine)) {
        item.productCode = overfull->productCode;
        item.description = overfull->description;
        bytes.skip(fieldsFrom + overfull->end - bytes.position());
    }
    const bool numbersRead = readNumber(item.unitPrice) && readNumber(item.lineAmount) &&
                             readNumber(item.lineTax) && readNumber(item.shipping);
    if (!numbersRead) {
        bytes.sync();
        return false;
    }
    bytes.byte();  // the blank after the shipping
    item.followedByEndMark = bytes.byte() == EndMark;
    if (!item.followedByEndMark) bytes.byte();  // the second RecordMark
    bytes.sync();
    if (!item.followedByEndMark) archive_.skipLine();
    return true;
}

bool ArchiveReader::passesOverARecordStart(std::size_t from, std::size_t to) const {
    return to == archive_.position() && archive_.passedLineBeginningWith(from, RecordMark);
}

void ArchiveReader::readRestOfRecord(ArchiveRecord& record) {
    readHeaderLineTwo(record.header);
    readItems(record);
}

void ArchiveReader::readItems(ArchiveRecord& record) {
    record.items.clear();
    ArchiveItemText text;
    while (nextItem(text)) {
        ArchiveItem& item = record.items.emplace_back();
        item.quantity = text.quantity.value;
        item.productCode = text.productCode;
        item.description = text.description;
        item.unitPrice = text.unitPrice.value;
        item.lineAmount = text.lineAmount.value;
        item.lineTax = text.lineTax.value;
        item.shipping = text.shipping.value;
        item.followedByEndMark = text.followedByEndMark;
    }
    record.grandTotal = grandTotal_;
}

// ---- for a reader that goes on after a damaged record (the export) ----

std::string_view ArchiveReader::recordBytes() const { return archive_.passedBytes(recordStart_); }

bool ArchiveReader::recordComplete() const { return itemRead_ ? endMarkRead_ : headerLineTwoEnded_; }

void ArchiveReader::passOverRecord() {
    archive_.seek(recordStart_);
    archive_.skipLine();
    itemsDone_ = true;
    grandTotalFollows_ = false;
}

}  // namespace invoicedesk
