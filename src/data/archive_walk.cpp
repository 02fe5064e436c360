#include "data/archive_walk.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/file_failure.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/numbers.h"

namespace invoicedesk {

namespace {

// The number reader's limits and byte classes, as TextFile reads numbers: a
// byte of LastSeparatorByte or less ends a number text and is skipped before
// one; only the first bytes up to the limit make the text.
constexpr std::size_t NumberTextLimit = 64;
constexpr std::size_t IntegerTextLimit = 32;
constexpr unsigned char LastSeparatorByte = 32;
// The header line 2 fields before its repeated invoice number.
constexpr int HeaderLineTwoFields = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The byte rules of TextFile over bytes that hold no byte 26: the end of the
// bytes is the end of the file for every reader, and readChar there gives 26.
class ByteCursor {
public:
    ByteCursor(const TextFile& archive, std::string_view bytes, std::size_t at)
        : archive_(archive), bytes_(bytes), at_(at) {}

    std::size_t position() const { return at_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(bytes_[at_]); }

    unsigned char readChar() {
        if (atEnd()) return EndOfFileByte;
        return static_cast<unsigned char>(bytes_[at_++]);
    }

    void skipLine() {
        const void* found = std::memchr(bytes_.data() + at_, CarriageReturn, bytes_.size() - at_);
        if (found == nullptr) {
            at_ = bytes_.size();
            return;
        }
        at_ = static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data()) + 1;
        if (!atEnd() && peek() == LineFeed) ++at_;
    }

    // readField: the bytes up to the next FieldEnd (or the end), cut to their
    // first line of at most 255 bytes; the FieldEnd is consumed.
    std::string_view field() {
        const std::size_t start = at_;
        const std::size_t end = skipToFieldEnd();
        const std::string_view text = bytes_.substr(start, end - start);
        const void* lineEnd = std::memchr(text.data(), CarriageReturn, text.size());
        const std::size_t length =
            lineEnd == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text.data());
        return text.substr(0, std::min(length, LineCapacity));
    }

    void skipField() { skipToFieldEnd(); }

    double readNumber() {
        double value = 0;
        if (readPlainDecimal(value)) return value;
        const std::string_view text = numberText(NumberTextLimit);
        if (text.empty()) return 0;
        const std::optional<double> parsed = parseNumber(text);
        if (!parsed) fail("not a number: ", text);
        return *parsed;
    }

    void checkNumber() {
        double value = 0;
        if (readPlainDecimal(value)) return;
        const std::string_view text = numberText(NumberTextLimit);
        if (text.empty() || parseNumber(text)) return;
        fail("not a number: ", text);
    }

    std::int32_t readInteger() {
        const std::string_view text = numberText(IntegerTextLimit);
        if (text.empty()) return 0;
        const std::optional<std::int32_t> value = parseInteger(text);
        if (!value) fail("not an integer: ", text);
        return *value;
    }

private:
    // The common number in one pass: separators, then an optional sign,
    // digits, optionally a point and digits (at most 15 digits in all), then
    // a separator or the end. Its value is parseNumber's, computed the same
    // way (the digits as an exact integer, one division by an exact power of
    // ten). Any other text, or nothing to take: false, the cursor unmoved.
    bool readPlainDecimal(double& value) {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        constexpr int MaxExactDigits = 15;
        const std::size_t size = bytes_.size();
        const char* data = bytes_.data();
        std::size_t at = at_;
        while (at < size && static_cast<unsigned char>(data[at]) <= LastSeparatorByte) ++at;
        const bool negative = at < size && data[at] == '-';
        if (at < size && (data[at] == '-' || data[at] == '+')) ++at;
        std::uint64_t digits = 0;
        int digitCount = 0;
        const std::size_t integerStart = at;
        for (; at < size && isDigit(data[at]); ++at, ++digitCount) {
            digits = digits * 10 + static_cast<std::uint64_t>(data[at] - '0');
        }
        if (at == integerStart) return false;
        int fractionCount = 0;
        if (at < size && data[at] == '.') {
            const std::size_t fractionStart = ++at;
            for (; at < size && isDigit(data[at]); ++at, ++digitCount, ++fractionCount) {
                digits = digits * 10 + static_cast<std::uint64_t>(data[at] - '0');
            }
            if (at == fractionStart) return false;
        }
        if (at < size && static_cast<unsigned char>(data[at]) > LastSeparatorByte) return false;
        if (digitCount > MaxExactDigits) return false;
        const double magnitude = static_cast<double>(digits) / PowersOfTen[fractionCount];
        value = negative ? -magnitude : magnitude;
        at_ = at;
        return true;
    }

    // The end of the field's text; the cursor moves past its FieldEnd.
    std::size_t skipToFieldEnd() {
        const void* found = std::memchr(bytes_.data() + at_, FieldEnd, bytes_.size() - at_);
        if (found == nullptr) {
            at_ = bytes_.size();
            return at_;
        }
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data());
        at_ = end + 1;
        return end;
    }

    std::string_view numberText(std::size_t limit) {
        const std::size_t size = bytes_.size();
        while (at_ < size && static_cast<unsigned char>(bytes_[at_]) <= LastSeparatorByte) ++at_;
        const std::size_t start = at_;
        while (at_ < size && static_cast<unsigned char>(bytes_[at_]) > LastSeparatorByte) ++at_;
        return bytes_.substr(start, std::min(at_ - start, limit));
    }

    // The failure of TextFile's number readers: same code, file and cause.
    [[noreturn]] void fail(std::string_view cause, std::string_view text) const {
        throw FileFailure(failure_code::InvalidNumericFormat, archive_.name(),
                          std::string(cause) + std::string(text), std::source_location::current());
    }

    const TextFile& archive_;
    std::string_view bytes_;
    std::size_t at_;
};

// Whether an item line follows: not at the end, and not an empty line or a
// header line 1 (what follows a record without items).
bool itemLineFollows(const ByteCursor& cursor) {
    if (cursor.atEnd()) return false;
    const unsigned char first = cursor.peek();
    return first != CarriageReturn && first != RecordMark;
}

// The record from its RecordMark on, each number checked, nothing kept but
// header line 1.
ArchiveRecordStart walkRecord(ByteCursor& cursor) {
    ArchiveRecordStart start;
    start.offset = cursor.position();
    cursor.readChar();  // the RecordMark
    start.accountNumber = cursor.field();
    start.invoiceNumber = cursor.readInteger();
    cursor.skipLine();

    for (int field = 0; field < HeaderLineTwoFields; ++field) cursor.skipField();
    cursor.readInteger();
    cursor.skipLine();

    while (itemLineFollows(cursor)) {
        cursor.checkNumber();  // quantity
        cursor.skipField();    // code
        cursor.skipField();    // description
        cursor.checkNumber();  // unit price
        cursor.checkNumber();  // amount
        cursor.checkNumber();  // tax
        cursor.checkNumber();  // shipping
        cursor.readChar();     // the blank after the shipping
        if (cursor.readChar() == EndMark) {
            cursor.checkNumber();  // grand total
            cursor.skipLine();
            break;
        }
        cursor.readChar();  // the second RecordMark
        cursor.skipLine();
    }
    return start;
}

void assignField(std::string& text, ByteCursor& cursor) { text.assign(cursor.field()); }

// The same walk, everything kept as scanArchive keeps it.
void readRecord(ByteCursor& cursor, ArchiveRecord& record) {
    ArchiveHeader& header = record.header;
    record.grandTotal = 0;
    cursor.readChar();  // the RecordMark
    assignField(header.accountNumber, cursor);
    header.invoiceNumber = cursor.readInteger();
    cursor.skipLine();

    for (std::string* field :
         {&header.buyerName, &header.buyerPoBox, &header.buyerAddress, &header.buyerCity, &header.invoiceDate,
          &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
        assignField(*field, cursor);
    }
    cursor.readInteger();  // the repeated number, read so that a damaged one fails
    cursor.skipLine();

    std::size_t count = 0;
    while (itemLineFollows(cursor)) {
        if (count == record.items.size()) record.items.emplace_back();
        ArchiveItem& item = record.items[count++];
        item.quantity = cursor.readNumber();
        assignField(item.productCode, cursor);
        assignField(item.description, cursor);
        item.unitPrice = cursor.readNumber();
        item.lineAmount = cursor.readNumber();
        item.lineTax = cursor.readNumber();
        item.shipping = cursor.readNumber();
        cursor.readChar();  // the blank after the shipping
        if (cursor.readChar() == EndMark) {
            record.grandTotal = cursor.readNumber();
            cursor.skipLine();
            break;
        }
        cursor.readChar();  // the second RecordMark
        cursor.skipLine();
    }
    record.items.resize(count);
}

}  // namespace

bool isWalkableArchive(const TextFile& archive) {
    if (archive.state() != TextFile::State::Reading) return false;
    const std::string_view rest = archive.unread();
    return std::memchr(rest.data(), EndOfFileByte, rest.size()) == nullptr;
}

void walkArchiveRecords(TextFile& archive, const std::function<bool(const ArchiveRecordStart&)>& visit) {
    const std::string_view bytes = archive.unread();
    ByteCursor cursor(archive, bytes, 0);
    while (!cursor.atEnd()) {
        // Every line that does not begin a record (the placeholder, the empty
        // line before each record) is passed over whole.
        if (cursor.peek() != RecordMark) {
            cursor.skipLine();
            continue;
        }
        const ArchiveRecordStart start = walkRecord(cursor);
        if (!visit(start)) {
            archive.advance(start.offset);
            return;
        }
    }
    archive.advance(bytes.size());
}

void readArchiveRecordAt(const TextFile& archive, std::string_view walked, std::size_t offset,
                         ArchiveRecord& record) {
    ByteCursor cursor(archive, walked, offset);
    readRecord(cursor, record);
}

}  // namespace invoicedesk
