#include "data/archive_walk.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/byte_classes.h"
#include "data/file_failure.h"
#include "data/large_pages.h"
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
using byte_classes::LastSeparatorByte;
// The header line 2 fields before its repeated invoice number.
constexpr int HeaderLineTwoFields = 9;

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isSeparator(unsigned char c) { return c <= LastSeparatorByte; }
bool isSign(unsigned char c) { return c == '-' || c == '+'; }

// The fields and numbers of an item line are a few bytes each: finding
// their ends in the classes of a block of bytes (byte_classes.h) spares the
// mispredicted loop exits of a byte-by-byte search, which cost more than the
// bytes themselves, and one block mostly covers a whole item line.
using byte_classes::ByteClasses;
constexpr std::size_t ClassBlock = byte_classes::Block;

// Bits 0..count-1 (count at most 64).
std::uint64_t lowBits(unsigned count) {
    return count >= ClassBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

unsigned firstBit(std::uint64_t bits) { return static_cast<unsigned>(std::countr_zero(bits)); }

// The byte rules of TextFile over bytes that hold no byte 26: the end of the
// bytes is the end of the file for every reader, and readChar there gives 26.
// Fields and numbers are found in the classes of the block of bytes at the
// cursor; what the block does not hold whole is read byte by byte.
template <class Classifier>
class ByteCursor {
public:
    ByteCursor(const TextFile& archive, std::string_view bytes)
        : archive_(archive),
          begin_(reinterpret_cast<const unsigned char*>(bytes.data())),
          end_(begin_ + bytes.size()),
          at_(begin_),
          block_(end_) {}

    std::size_t position() const { return static_cast<std::size_t>(at_ - begin_); }
    bool atEnd() const { return at_ >= end_; }
    unsigned char peek() const { return *at_; }

    unsigned char readChar() {
        if (atEnd()) return EndOfFileByte;
        return *at_++;
    }

    void skipLine() {
        // The line end usually comes at once (after a mark or a number).
        if (at_ < end_ && *at_ == CarriageReturn) {
            ++at_;
        } else {
            const void* found = std::memchr(at_, CarriageReturn, static_cast<std::size_t>(end_ - at_));
            if (found == nullptr) {
                at_ = end_;
                return;
            }
            at_ = static_cast<const unsigned char*>(found) + 1;
        }
        if (at_ < end_ && *at_ == LineFeed) ++at_;
    }

    // readField: the bytes up to the next FieldEnd (or the end), cut to their
    // first line of at most 255 bytes; the FieldEnd is consumed.
    std::string_view field() {
        for (int attempt = 0; attempt < 2 && classesHere(attempt); ++attempt) {
            if (here_.fieldEnd == 0) continue;
            const unsigned end = firstBit(here_.fieldEnd);
            const std::uint64_t lineEnds = here_.lineEnd & lowBits(end);
            const unsigned char* start = at_;
            at_ += end + 1;
            return cut(start, start + (lineEnds != 0 ? firstBit(lineEnds) : end));
        }
        const unsigned char* start = at_;
        const unsigned char* lineEnd = nullptr;
        const unsigned char* p = at_;
        for (; p < end_ && *p != FieldEnd; ++p) {
            if (*p == CarriageReturn && lineEnd == nullptr) lineEnd = p;
        }
        at_ = p < end_ ? p + 1 : end_;
        return cut(start, lineEnd != nullptr ? lineEnd : p);
    }

    void skipField() {
        for (int attempt = 0; attempt < 2 && classesHere(attempt); ++attempt) {
            if (here_.fieldEnd == 0) continue;
            at_ += firstBit(here_.fieldEnd) + 1;
            return;
        }
        const void* found = std::memchr(at_, FieldEnd, static_cast<std::size_t>(end_ - at_));
        at_ = found == nullptr ? end_ : static_cast<const unsigned char*>(found) + 1;
    }

    // readNumber without the value: the number text, checked. The common
    // form (an optional sign, digits, optionally a point and digits, then a
    // separator or the end) is a number however many digits it has; any
    // other text goes to parseNumber, which decides as readNumber does.
    std::string_view checkedNumber() {
        for (int attempt = 0; attempt < 2 && classesHere(attempt); ++attempt) {
            const CommonNumber found = commonNumberHere();
            if (found == CommonNumber::Taken) return taken_;
            if (found == CommonNumber::NotCommon) break;
        }
        const unsigned char* p = at_;
        while (p < end_ && isSeparator(*p)) ++p;
        const unsigned char* start = p;
        if (p < end_ && isSign(*p)) ++p;
        const unsigned char* digits = p;
        while (p < end_ && isDigit(*p)) ++p;
        bool common = p > digits;
        if (common && p < end_ && *p == '.') {
            const unsigned char* fraction = ++p;
            while (p < end_ && isDigit(*p)) ++p;
            common = p > fraction;
        }
        const auto length = static_cast<std::size_t>(p - start);
        if (common && (p == end_ || isSeparator(*p)) && length <= NumberTextLimit) {
            at_ = p;
            return view(start, length);
        }
        at_ = start;
        const std::string_view text = numberText(NumberTextLimit);
        if (!text.empty() && !parseNumber(text)) fail("not a number: ", text);
        return text;
    }

    // One item line up to its mark bytes (the blank after the shipping, the
    // EndMark, or both RecordMarks), read as the readers above read it, from
    // the classes of one block: all in local values, every number in the
    // common form. False, the cursor unmoved, when the line does not lie in
    // the block whole or a number is in another form: the readers above then
    // read it piece by piece. `mark` is the byte after the blank.
    bool itemLineInBlock(ArchiveItemText& item, unsigned char& mark) {
        if (static_cast<std::size_t>(end_ - at_) < ClassBlock) return false;
        const unsigned char* line = at_;
        const ByteClasses c = Classifier::classify(line);
        constexpr unsigned LastBit = ClassBlock - 1;
        // Bits `bit` to 63, for a bit inside the block; a piece that would
        // start beyond it has cleared `ok` first.
        const auto from = [](unsigned bit) { return ~std::uint64_t{0} << (bit & LastBit); };
        const auto bitAt = [](unsigned bit) { return std::uint64_t{1} << (bit & LastBit); };
        const auto lowest = [](std::uint64_t& bits) {
            const unsigned bit = firstBit(bits);
            bits &= bits - 1;
            return bit;
        };
        // The tests are combined with & rather than &&: each line takes the
        // same path, with no guess to miss.
        const std::uint64_t text = ~c.separator;

        // The quantity: the first bytes that are not separators, up to the
        // next separator, with which the code field begins; the description
        // field follows the code's FieldEnd. A field is cut at a line end.
        const unsigned quantityStart = firstBit(text);
        const unsigned quantityEnd = firstBit(c.separator & from(quantityStart));
        bool ok = (quantityStart < ClassBlock) & (quantityEnd < ClassBlock);
        const unsigned codeEnd = firstBit(c.fieldEnd & from(quantityEnd));
        ok &= codeEnd < LastBit;
        const unsigned descriptionStart = codeEnd + 1;
        const unsigned descriptionEnd = firstBit(c.fieldEnd & from(descriptionStart));
        ok &= descriptionEnd < LastBit;
        const unsigned numbersFrom = descriptionEnd + 1;

        // The four numbers after it: each starts where text follows a
        // separator (or right after the FieldEnd) and ends at the separator
        // after it.
        std::uint64_t starts = ((text & ~(text << 1)) | bitAt(numbersFrom)) & text & from(numbersFrom);
        const unsigned unitPriceStart = lowest(starts);
        std::uint64_t ends = c.separator & (text << 1) & from(unitPriceStart);
        const unsigned unitPriceEnd = lowest(ends);
        const unsigned lineAmountStart = lowest(starts);
        const unsigned lineAmountEnd = lowest(ends);
        const unsigned lineTaxStart = lowest(starts);
        const unsigned lineTaxEnd = lowest(ends);
        const unsigned shippingStart = lowest(starts);
        const unsigned shippingEnd = lowest(ends);
        // The blank, the mark and the second RecordMark all in the block.
        ok &= shippingEnd + 3 <= ClassBlock;

        // Every number in the common form: a sign only first and followed by
        // a digit; a point only between digits, one to a number (the digits
        // after a point do not run into another).
        const std::uint64_t numbers =
            text & ((from(quantityStart) & ~from(quantityEnd)) | (from(unitPriceStart) & ~from(shippingEnd)));
        const std::uint64_t firsts = numbers & ~(numbers << 1);
        const std::uint64_t digits = numbers & c.digit;
        const std::uint64_t points = numbers & c.point;
        const std::uint64_t signs = numbers & ~digits & ~points;
        ok &= (signs & ~(firsts & c.sign)) == 0;
        ok &= ((signs << 1) & ~digits) == 0;
        ok &= (((points << 1) | (points >> 1)) & ~digits) == 0;
        const std::uint64_t afterDigitsOfPoint = (digits + (points << 1)) & ~digits;
        ok &= (afterDigitsOfPoint & points) == 0;
        if (!ok) return false;

        const auto view = [line](unsigned start, unsigned end) {
            return std::string_view(reinterpret_cast<const char*>(line + start), end - start);
        };
        const auto fieldEnd = [&](unsigned start, unsigned end) {
            return std::min(end, firstBit(c.lineEnd & from(start)));
        };
        item.quantity = view(quantityStart, quantityEnd);
        item.productCode = view(quantityEnd, fieldEnd(quantityEnd, codeEnd));
        item.description = view(descriptionStart, fieldEnd(descriptionStart, descriptionEnd));
        item.unitPrice = view(unitPriceStart, unitPriceEnd);
        item.lineAmount = view(lineAmountStart, lineAmountEnd);
        item.lineTax = view(lineTaxStart, lineTaxEnd);
        item.shipping = view(shippingStart, shippingEnd);
        item.commonForm = true;
        mark = line[shippingEnd + 1];
        at_ = line + shippingEnd + (mark == EndMark ? 2 : 3);
        return true;
    }

    std::int32_t readInteger() {
        const std::string_view text = numberText(IntegerTextLimit);
        if (text.empty()) return 0;
        const std::optional<std::int32_t> value = parseInteger(text);
        if (!value) fail("not an integer: ", text);
        return *value;
    }

private:
    enum class CommonNumber { Taken, NotCommon, BeyondBlock };

    static std::string_view view(const unsigned char* start, std::size_t length) {
        return std::string_view(reinterpret_cast<const char*>(start), length);
    }

    // The field's bytes from `start` to `end`, cut to the field reader's capacity.
    static std::string_view cut(const unsigned char* start, const unsigned char* end) {
        return view(start, std::min(static_cast<std::size_t>(end - start), LineCapacity));
    }

    // Sets `here_` to the classes of the bytes from the cursor on, `valid_`
    // of them, bits beyond them clear. Attempt 0 takes the block in hand
    // when it holds the cursor; attempt 1 (or 0 without one) classifies the
    // block at the cursor, as long as a whole block is left. False when no
    // such classes are to be had (too few bytes left, or nothing more to see).
    bool classesHere(int attempt) {
        const auto offset = static_cast<std::size_t>(at_ - block_);
        if (attempt == 0 && at_ >= block_ && offset < ClassBlock) {
            valid_ = static_cast<unsigned>(ClassBlock - offset);
            here_ = classes_.shiftedBy(static_cast<unsigned>(offset));
            return true;
        }
        if ((attempt == 1 && block_ == at_) || static_cast<std::size_t>(end_ - at_) < ClassBlock) return false;
        block_ = at_;
        classes_ = Classifier::classify(block_);
        here_ = classes_;
        valid_ = ClassBlock;
        return true;
    }

    // The common number at the cursor, from `here_`, into `taken_`.
    CommonNumber commonNumberHere() {
        const std::uint64_t text = ~here_.separator & lowBits(valid_);
        if (text == 0) return CommonNumber::BeyondBlock;
        const unsigned start = firstBit(text);
        const std::uint64_t separatorsAfter = here_.separator & ~lowBits(start);
        if (separatorsAfter == 0) return CommonNumber::BeyondBlock;
        const unsigned end = firstBit(separatorsAfter);
        // The digits and the point after an optional sign; one point at
        // most, with digits on both sides of it.
        const unsigned first = isSign(at_[start]) ? start + 1 : start;
        if (first >= end) return CommonNumber::NotCommon;
        const std::uint64_t body = lowBits(end) & ~lowBits(first);
        const std::uint64_t others = body & ~here_.digit;
        const std::uint64_t point = others & here_.point;
        const std::uint64_t edges = (std::uint64_t{1} << first) | (std::uint64_t{1} << (end - 1));
        if (others != point || (point & (point - 1)) != 0 || (point & edges) != 0) return CommonNumber::NotCommon;
        taken_ = view(at_ + start, end - start);
        at_ += end;
        return CommonNumber::Taken;
    }

    // The bytes after any separators up to the next separator, cut to `limit`.
    std::string_view numberText(std::size_t limit) {
        while (at_ < end_ && isSeparator(*at_)) ++at_;
        const unsigned char* start = at_;
        while (at_ < end_ && !isSeparator(*at_)) ++at_;
        return view(start, std::min(static_cast<std::size_t>(at_ - start), limit));
    }

    // The failure of TextFile's number readers: same code, file and cause.
    [[noreturn]] void fail(std::string_view cause, std::string_view text) const {
        throw FileFailure(failure_code::InvalidNumericFormat, archive_.name(),
                          std::string(cause) + std::string(text), std::source_location::current());
    }

    const TextFile& archive_;
    const unsigned char* begin_;
    const unsigned char* end_;
    const unsigned char* at_;
    // The block last classified and its classes; those from the cursor on.
    const unsigned char* block_;
    ByteClasses classes_;
    ByteClasses here_;
    unsigned valid_ = 0;
    std::string_view taken_;
};

// Whether an item line follows: not at the end, and not an empty line or a
// header line 1 (what follows a record without items).
template <class Classifier>
bool itemLineFollows(const ByteCursor<Classifier>& cursor) {
    if (cursor.atEnd()) return false;
    const unsigned char first = cursor.peek();
    return first != CarriageReturn && first != RecordMark;
}

// Header line 1 and 2 from the RecordMark on, each number checked.
template <class Classifier>
ArchiveRecordStart walkHeader(ByteCursor<Classifier>& cursor) {
    ArchiveRecordStart start;
    start.offset = cursor.position();
    cursor.readChar();  // the RecordMark
    start.accountNumber = cursor.field();
    start.invoiceNumber = cursor.readInteger();
    cursor.skipLine();

    for (int field = 0; field < HeaderLineTwoFields; ++field) cursor.skipField();
    cursor.readInteger();  // the repeated number, read so that a damaged one fails
    cursor.skipLine();
    return start;
}

// The item lines of a record, each number checked; with `visitor`, each
// line is handed to it as scanArchive reads it.
template <class Classifier>
void walkItems(ByteCursor<Classifier>& cursor, ArchiveRecordVisitor* visitor) {
    ArchiveItemText item;
    while (itemLineFollows(cursor)) {
        unsigned char mark = 0;
        if (!cursor.itemLineInBlock(item, mark)) {
            item.commonForm = false;
            item.quantity = cursor.checkedNumber();
            item.productCode = cursor.field();
            item.description = cursor.field();
            item.unitPrice = cursor.checkedNumber();
            item.lineAmount = cursor.checkedNumber();
            item.lineTax = cursor.checkedNumber();
            item.shipping = cursor.checkedNumber();
            cursor.readChar();  // the blank after the shipping
            mark = cursor.readChar();
            if (mark != EndMark) cursor.readChar();  // the second RecordMark
        }
        if (visitor != nullptr) visitor->item(item);
        if (mark == EndMark) {
            cursor.checkedNumber();  // grand total
            cursor.skipLine();
            return;
        }
        cursor.skipLine();
    }
}

template <class Classifier>
void walkRecords(TextFile& archive, ArchiveRecordVisitor& visitor) {
    const std::string_view bytes = archive.unread();
    ByteCursor<Classifier> cursor(archive, bytes);
    // The archive is moved on to the record at hand every half a megabyte,
    // the memory of what lies behind given back: the walk never goes back.
    constexpr std::size_t ForgetStep = 512 * 1024;
    std::size_t passed = 0;
    while (!cursor.atEnd()) {
        // Every line that does not begin a record (the placeholder, the empty
        // line before each record) is passed over whole.
        if (cursor.peek() != RecordMark) {
            cursor.skipLine();
            continue;
        }
        const ArchiveRecordStart start = walkHeader(cursor);
        if (start.offset - passed >= ForgetStep) {
            archive.advanceAndForget(start.offset - passed);
            passed = start.offset;
        }
        walkItems(cursor, visitor.wantsItems(start) ? &visitor : nullptr);
        if (!visitor.recordDone(start)) {
            archive.advance(start.offset - passed);
            return;
        }
    }
    archive.advance(bytes.size() - passed);
}

// The walk compiled whole for each instruction set, the classes inlined.
[[gnu::flatten]] void walkPortable(TextFile& archive, ArchiveRecordVisitor& visitor) {
    walkRecords<byte_classes::Portable>(archive, visitor);
}
#if INVOICEDESK_X86
[[gnu::flatten, gnu::target("sse2")]] void walkSse2(TextFile& archive, ArchiveRecordVisitor& visitor) {
    walkRecords<byte_classes::Sse2>(archive, visitor);
}
[[gnu::flatten, gnu::target("avx2")]] void walkAvx2(TextFile& archive, ArchiveRecordVisitor& visitor) {
    walkRecords<byte_classes::Avx2>(archive, visitor);
}
[[gnu::flatten, gnu::target("avx512f,avx512bw")]] void walkAvx512(TextFile& archive, ArchiveRecordVisitor& visitor) {
    walkRecords<byte_classes::Avx512>(archive, visitor);
}
#endif

using Walk = void (*)(TextFile&, ArchiveRecordVisitor&);

Walk walkFor(WalkInstructions instructions) {
    switch (instructions) {
#if INVOICEDESK_X86
        case WalkInstructions::Sse2:
            return walkSse2;
        case WalkInstructions::Avx2:
            return walkAvx2;
        case WalkInstructions::Avx512:
            return walkAvx512;
#endif
        default:
            return walkPortable;
    }
}

// Tells a visitor of whole records only.
class RecordsOnly final : public ArchiveRecordVisitor {
public:
    explicit RecordsOnly(const std::function<bool(const ArchiveRecordStart&)>& visit) : visit_(visit) {}
    bool wantsItems(const ArchiveRecordStart&) override { return false; }
    void item(const ArchiveItemText&) override {}
    bool recordDone(const ArchiveRecordStart& start) override { return visit_(start); }

private:
    const std::function<bool(const ArchiveRecordStart&)>& visit_;
};

}  // namespace

bool isWalkableArchive(const TextFile& archive) {
    return archive.state() == TextFile::State::Reading && !archive.endOfFileByteAhead();
}

std::vector<WalkInstructions> availableWalkInstructions() {
    std::vector<WalkInstructions> available = {WalkInstructions::Portable};
#if INVOICEDESK_X86
    __builtin_cpu_init();
    available.push_back(WalkInstructions::Sse2);
    if (__builtin_cpu_supports("avx2")) available.push_back(WalkInstructions::Avx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        available.push_back(WalkInstructions::Avx512);
    }
#endif
    return available;
}

void walkArchiveRecords(TextFile& archive, ArchiveRecordVisitor& visitor, WalkInstructions instructions) {
    walkFor(instructions)(archive, visitor);
}

void walkArchiveRecords(TextFile& archive, ArchiveRecordVisitor& visitor) {
    // The widest the processor has, chosen once.
    static const Walk walk = walkFor(availableWalkInstructions().back());
    walk(archive, visitor);
}

void walkArchiveRecords(TextFile& archive, const std::function<bool(const ArchiveRecordStart&)>& visit) {
    RecordsOnly visitor(visit);
    walkArchiveRecords(archive, visitor);
}

}  // namespace invoicedesk
