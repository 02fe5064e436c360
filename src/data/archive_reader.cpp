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
    // The first CR at or after `at`: looked for once over the rest, and on
    // only past a field that holds one.
    std::size_t cr = find(CarriageReturn, 0, rest.size());
    for (std::size_t field = 0; field < HeaderLineTwoFieldCount; ++field) {
        const std::size_t end = find(FieldEnd, at, rest.size());
        for (; cr < end; cr = find(CarriageReturn, cr + 1, rest.size())) {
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
    // No CR lies between the last field's FieldEnd and `cr`.
    const std::size_t lineEnd = cr;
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

// Whether a FieldEnd follows an item line's two fields: nearly every line
// holds none, and one look settles it before overfullItemFields looks
// closer.
bool fieldEndFollows(std::string_view restOfLine) {
    return restOfLine.find(static_cast<char>(FieldEnd)) != std::string_view::npos;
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
    if (!fieldEndFollows(restOfLine) ||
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

// The readers of the archive's lines are each written once, as steps (a
// byte, a number, a field, the rest of the line, the line end), and run on
// one of two kinds of steps that read alike:
//   - FileSteps, the file object's own readers, which read on over a line
//     end, a piece's end, a byte 26;
//   - LineSteps, the same readings inside the line at the read position
//     where it lies whole among the held bytes (TextFile::holdLine), each by
//     the file object's rule for held bytes. A step that would reach the
//     line's end stops them (left()): the line is then read again from its
//     start by FileSteps. Nothing is read from the file meanwhile.

class FileSteps {
public:
    explicit FileSteps(TextFile& file) : file_(file) {}

    std::optional<unsigned char> peek() { return file_.peekByte(); }
    unsigned char byte() { return file_.readChar(); }
    bool number(ArchiveNumber& number, std::optional<FileFailure>& damage) {
        const std::optional<double> value = file_.readNumberIfOne(number.text, damage);
        number.formattedDecimals = formattedDecimals(number.text);
        number.value = value.value_or(0);
        return value.has_value();
    }
    std::int32_t integer() { return file_.readInteger(); }
    std::string_view field() { return readFieldView(file_); }
    std::string_view restOfLine() { return file_.peekLine(); }
    std::string_view since(std::size_t from) const { return file_.heldSince(from); }
    void skip(std::size_t count) { file_.advance(count); }
    void passLine() { file_.skipLine(); }
    std::size_t position() const { return file_.position(); }

private:
    TextFile& file_;
};

class LineSteps {
public:
    // `line` begins at `start`, the file's read position.
    LineSteps(const TextFile::HeldLine& line, std::size_t start)
        : bytes_(line.text.data()), size_(line.text.size()), length_(line.length), start_(start) {}

    // Whether a step could not be taken inside the line.
    bool left() const { return left_; }
    // How many bytes the steps took, for TextFile::passHeld.
    std::size_t taken() const { return at_; }

    std::optional<unsigned char> peek() {
        // The CR after the text is the line's too.
        return static_cast<unsigned char>(at_ < size_ ? bytes_[at_] : CarriageReturn);
    }
    unsigned char byte() {
        if (at_ < size_) return static_cast<unsigned char>(bytes_[at_++]);
        return leave(), 0;
    }
    bool number(ArchiveNumber& number, std::optional<FileFailure>&) {
        // With the CR, so that a number at the line's end is seen to end.
        const std::size_t taken =
            at_ <= size_ ? TextFile::numberAtStartOf<number_scan::TextEnd::Terminated>(
                               withCarriageReturn(), number.text, number.value, number.formattedDecimals)
                         : 0;
        at_ += taken;
        if (taken == 0) leave();
        return taken > 0;
    }
    std::int32_t integer() {
        std::string_view text;
        const std::size_t taken =
            TextFile::numberTextAtStartOf(withCarriageReturn(), TextFile::IntegerTextLimit, text);
        const std::optional<std::int32_t> value = taken > 0 ? parseInteger(text) : std::nullopt;
        if (!value) return leave(), 0;
        at_ += taken;
        return *value;
    }
    std::string_view field() {
        const void* found = at_ < size_ ? std::memchr(bytes_ + at_, FieldEnd, size_ - at_) : nullptr;
        if (found == nullptr) return leave(), std::string_view();
        const std::string_view bytes(
            bytes_ + at_, static_cast<std::size_t>(static_cast<const char*>(found) - bytes_) - at_);
        at_ += bytes.size() + 1;
        // Inside one line, before the end of the file: no CR, no byte 26.
        return fieldTextWithinLine(bytes);
    }
    std::string_view restOfLine() {
        if (at_ > size_) return leave(), std::string_view();
        return std::string_view(bytes_ + at_, size_ - at_);
    }
    std::string_view since(std::size_t from) const {
        return std::string_view(bytes_ + (from - start_), start_ + at_ - from);
    }
    void skip(std::size_t count) {
        if (at_ + count > size_) return leave();
        at_ += count;
    }
    void passLine() {
        if (at_ > size_) return leave();
        at_ = length_;
    }
    std::size_t position() const { return start_ + at_; }

private:
    std::string_view withCarriageReturn() const {
        return at_ <= size_ ? std::string_view(bytes_ + at_, size_ + 1 - at_) : std::string_view();
    }
    void leave() {
        left_ = true;
        at_ = size_ + 1;  // every later step leaves too
    }

    const char* bytes_;
    std::size_t size_;    // the bytes before the CR
    std::size_t length_;  // up to the next line's start
    std::size_t start_;
    std::size_t at_ = 0;
    bool left_ = false;
};

// Runs `read` (a function of the steps) inside the line at the file's read
// position, else by the file object's readers; `insideLine` tells which.
template <class Read>
auto readLine(TextFile& file, bool& insideLine, Read read) {
    TextFile::HeldLine line;
    if (file.holdLine(line)) {
        LineSteps steps(line, file.position());
        const auto result = read(steps);
        if (!steps.left()) {
            file.passHeld(steps.taken());
            insideLine = true;
            return result;
        }
    }
    FileSteps steps(file);
    insideLine = false;
    return read(steps);
}

// Header line 1: its RecordMark, its account, its number (106 where it is
// none), the rest of its line.
template <class Steps>
void readHeaderLineOneBy(Steps& steps, ArchiveHeaderLine& line) {
    steps.byte();
    line.accountNumber = steps.field();
    line.invoiceNumber = steps.integer();
    steps.passLine();
}

// An item line (see nextItem): NoMore where none begins at the steps.
template <class Steps>
ArchiveReader::ItemRead readItemLineBy(Steps& steps, ArchiveItemText& item,
                                       std::optional<FileFailure>& damage) {
    using ItemRead = ArchiveReader::ItemRead;
    // An empty line, a header line 1 or the end of the file: no item line.
    const std::optional<unsigned char> first = steps.peek();
    if (!first || *first == CarriageReturn || *first == RecordMark) return ItemRead::NoMore;
    if (!steps.number(item.quantity, damage)) return ItemRead::Damaged;
    const std::size_t fieldsFrom = steps.position();
    item.productCode = steps.field();
    item.description = steps.field();
    const std::string_view restOfLine = steps.restOfLine();
    if (fieldEndFollows(restOfLine)) {
        if (const std::optional<OverfullItemFields> overfull =
                overfullItemFields(steps.since(fieldsFrom), restOfLine)) {
            item.productCode = overfull->productCode;
            item.description = overfull->description;
            steps.skip(fieldsFrom + overfull->end - steps.position());
        }
    }
    const bool numbersRead = steps.number(item.unitPrice, damage) && steps.number(item.lineAmount, damage) &&
                             steps.number(item.lineTax, damage) && steps.number(item.shipping, damage);
    if (!numbersRead) return ItemRead::Damaged;
    steps.byte();  // the blank after the shipping
    item.followedByEndMark = steps.byte() == EndMark;
    if (!item.followedByEndMark) {
        steps.byte();  // the second RecordMark
        steps.passLine();
    }
    return ItemRead::Item;
}

// The grand total after the EndMark, and the rest of its line.
template <class Steps>
bool readGrandTotalBy(Steps& steps, ArchiveNumber& total, std::optional<FileFailure>& damage) {
    if (!steps.number(total, damage)) return false;
    steps.passLine();
    return true;
}

}  // namespace

ArchiveReader::ArchiveReader(TextFile& archive, Missing missing) : archive_(archive) {
    if (missing == Missing::IsEmpty) {
        present_ = archive_.openReadIfPresent(ArchiveFileName);
    } else {
        archive_.openRead(ArchiveFileName);
    }
}

bool ArchiveReader::startNextRecord() {
    if (!present_) return false;
    // Every line that does not begin a record (the placeholder, the empty
    // line before each record, the lines of a record not read) is passed
    // over whole.
    archive_.keepFrom(TextFile::NoPlace);
    archive_.skipLinesNotStartingWith(RecordMark);
    if (archive_.atEnd()) return false;
    recordStart_ = archive_.position();
    checkedFrom_ = checkedTo_ = TextFile::NoPlace;
    // The record stays held while it is read: the export takes its bytes
    // and goes back to its start, and its views are taken again where a
    // piece read under them moved them.
    archive_.keepFrom(recordStart_);
    itemRead_ = endMarkRead_ = headerLineTwoEnded_ = false;
    return true;
}

void ArchiveReader::readHeaderLineOne(ArchiveHeaderLine& line) {
    bool insideLine = false;
    readLine(archive_, insideLine, [&line](auto& steps) {
        readHeaderLineOneBy(steps, line);
        return true;
    });
    itemsDone_ = false;
    grandTotalFollows_ = false;
    grandTotal_ = 0;
}

bool ArchiveReader::nextRecord(ArchiveHeaderLine& line) {
    if (!startNextRecord()) return false;
    const std::uint64_t moves = archive_.bufferMoves();
    readHeaderLineOne(line);
    if (archive_.bufferMoves() != moves) {
        // Read again from the held record start: nothing moves the second time.
        archive_.seek(recordStart_);
        readHeaderLineOne(line);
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
    checkedFrom_ = checkedTo_ = TextFile::NoPlace;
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
        archive_.passHeld(parts.end);
    } else {
        archive_.skipLine();
    }
    startItems();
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
    archive_.passHeld(parts.end);
    startItems();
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
        const std::size_t from = archive_.position();
        ArchiveNumber total;
        bool insideLine = false;
        const bool read = readLine(archive_, insideLine, [this, &total](auto& steps) {
            return readGrandTotalBy(steps, total, damage_);
        });
        if (!read) {
            checkedTo_ = TextFile::NoPlace;
            return ItemRead::Damaged;
        }
        grandTotal_ = total.value;
        endMarkRead_ = true;
        notePassed(from, insideLine);
        return ItemRead::NoMore;
    }
    if (itemsDone_) return ItemRead::NoMore;
    const std::size_t lineStart = archive_.position();
    const std::uint64_t moves = archive_.bufferMoves();
    const std::size_t checkedBefore = checkedTo_;
    ItemRead read = readItemLine(item);
    if (read == ItemRead::Item && archive_.bufferMoves() != moves) {
        // A piece read under the line moved it: read again from its start,
        // held, where nothing moves.
        archive_.seek(lineStart);
        checkedTo_ = checkedBefore;
        read = readItemLine(item);
    }
    if (read == ItemRead::NoMore) itemsDone_ = true;
    if (read != ItemRead::Item) return read;
    itemRead_ = true;
    grandTotalFollows_ = item.followedByEndMark;
    return ItemRead::Item;
}

ArchiveReader::ItemRead ArchiveReader::readItemLine(ArchiveItemText& item) {
    const std::size_t lineStart = archive_.position();
    bool insideLine = false;
    const ItemRead read = readLine(
        archive_, insideLine, [this, &item](auto& steps) { return readItemLineBy(steps, item, damage_); });
    if (read == ItemRead::Damaged) checkedTo_ = TextFile::NoPlace;
    if (read == ItemRead::Item) notePassed(lineStart, insideLine);
    return read;
}

void ArchiveReader::notePassed(std::size_t from, bool insideHeldLines) {
    checkedTo_ = insideHeldLines && from == checkedTo_ ? archive_.position() : TextFile::NoPlace;
}

void ArchiveReader::startItems() { checkedFrom_ = checkedTo_ = archive_.position(); }

bool ArchiveReader::passesOverARecordStart(std::size_t from, std::size_t to) const {
    if (to != archive_.position()) return false;
    // Items read inside held lines, each beginning with another byte, pass
    // over none: no need to look again.
    if (from == checkedFrom_ && to == checkedTo_) return false;
    return archive_.passedLineBeginningWith(from, RecordMark);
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
    checkedFrom_ = checkedTo_ = TextFile::NoPlace;
    itemsDone_ = true;
    grandTotalFollows_ = false;
}

}  // namespace invoicedesk
