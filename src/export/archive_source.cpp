#include "export/archive_source.h"

#include <algorithm>
#include <optional>

#include "data/line_reading.h"
#include "data/marks.h"
#include "data/numbers.h"
#include "report/amount_text.h"

namespace invoicedesk {
namespace {

// As the number readers take a number: separators (bytes up to 32) skipped,
// then the bytes above 32, of which the first 64 (32 for an integer) count.
constexpr unsigned char LastSeparatorByte = 32;
constexpr std::size_t NumberTextLimit = 64;
constexpr std::size_t IntegerTextLimit = 32;
// Header line 2: nine fields and the invoice number repeated.
constexpr std::size_t HeaderLineTwoParts = 10;
constexpr std::size_t FieldsBeforeSalesman = 8;

constexpr char fieldEnd = static_cast<char>(FieldEnd);

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= LastSeparatorByte; }

// A line being taken apart, from left to right.
class LineCursor {
public:
    explicit LineCursor(std::string_view line) : line_(line) {}

    // The next number's text, whole (empty when the line has none left).
    std::string_view numberText() {
        while (at_ < line_.size() && isSeparator(line_[at_])) ++at_;
        const std::size_t start = at_;
        while (at_ < line_.size() && !isSeparator(line_[at_])) ++at_;
        return line_.substr(start, at_ - start);
    }

    // The bytes up to the next FieldEnd, which is passed; none on the line: nullopt.
    std::optional<std::string_view> field() {
        const std::size_t end = line_.find(fieldEnd, at_);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = line_.substr(at_, end - at_);
        at_ = end + 1;
        return text.substr(0, std::min(text.size(), LineCapacity));
    }

    // The next byte, or nullopt at the end of the line.
    std::optional<unsigned char> byte() {
        if (at_ >= line_.size()) return std::nullopt;
        return static_cast<unsigned char>(line_[at_++]);
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

constexpr int AmountDecimals = 2;
constexpr int QuantityDecimals = 0;

// Whether `text` is a number as the number reader takes it. The forms the
// program writes amounts and quantities in are told from a few bytes.
bool isNumber(std::string_view text, int decimals) {
    return isFormattedNumberText(text, decimals) || parseNumber(text).has_value();
}

// The value of a number text (isNumber); the bytes up to `readableEnd` may be
// read past it.
double valueOf(std::string_view text, const char* readableEnd) {
    if (isFormattedNumberText(text, AmountDecimals)) return storedAmountValue(text, readableEnd);
    return parseNumber(text).value_or(0);
}

std::optional<std::int32_t> integerOf(std::string_view text) {
    if (text.empty()) return 0;  // nothing to take reads as 0
    return parseInteger(text.substr(0, std::min(text.size(), IntegerTextLimit)));
}

// Why reading stopped, or nothing when it went on.
using Damage = std::optional<std::string>;

Damage readHeaderLineOne(std::string_view line, ArchiveHeader& header) {
    LineCursor cursor(line.substr(1));  // after the RecordMark
    const std::optional<std::string_view> account = cursor.field();
    if (!account) return "header line 1 has no field end after the account number";
    header.accountNumber.assign(*account);
    const std::string_view number = cursor.numberText();
    if (number.empty()) return "header line 1 has no invoice number";
    const std::optional<std::int32_t> value = integerOf(number);
    if (!value) return "the invoice number of header line 1 is not a number: " + std::string(number);
    header.invoiceNumber = *value;
    return std::nullopt;
}

// Old books hold header lines 2 with a field too many: a byte 250 typed into
// the salesman. Such a line is read as the view reads it: the first eight
// fields as they stand, the salesman up to the last field end, the repeated
// number after it.
Damage readHeaderLineTwo(std::string_view line, ArchiveHeader& header) {
    // Where each of the first nine fields starts, and where the last field end stands.
    std::size_t starts[HeaderLineTwoParts - 1] = {};
    std::size_t fieldEnds = 0;
    std::size_t lastFieldEnd = 0;
    for (std::size_t end = line.find(fieldEnd); end != std::string_view::npos;
         end = line.find(fieldEnd, end + 1)) {
        ++fieldEnds;
        if (fieldEnds < HeaderLineTwoParts - 1) starts[fieldEnds] = end + 1;
        lastFieldEnd = end;
    }
    if (fieldEnds + 1 < HeaderLineTwoParts)
        return "header line 2 has " + std::to_string(fieldEnds) + " field ends where 9 belong";
    const auto cut = [](std::string_view text) {
        return text.substr(0, std::min(text.size(), LineCapacity));
    };
    std::string* const fields[FieldsBeforeSalesman] = {
        &header.buyerName,   &header.buyerPoBox,  &header.buyerAddress, &header.buyerCity,
        &header.invoiceDate, &header.dateOrdered, &header.poNumber,     &header.terms};
    for (std::size_t i = 0; i < FieldsBeforeSalesman; ++i)
        fields[i]->assign(cut(line.substr(starts[i], starts[i + 1] - 1 - starts[i])));
    const std::size_t salesmanStart = starts[FieldsBeforeSalesman];
    header.salesman.assign(cut(line.substr(salesmanStart, lastFieldEnd - salesmanStart)));
    LineCursor rest(line.substr(lastFieldEnd + 1));
    const std::string_view number = rest.numberText();
    if (!integerOf(number))
        return "the invoice number of header line 2 is not a number: " + std::string(number);
    return std::nullopt;
}

// One item line; `ended` tells whether it closed the record with EndMark.
Damage readItemLine(std::string_view line, const char* readableEnd, SourceItem& item,
                    std::string_view& grandTotal, bool& ended) {
    LineCursor cursor(line);
    // A number is the text the number reader takes: its first 64 bytes.
    const auto numberText = [&cursor] {
        const std::string_view text = cursor.numberText();
        return text.substr(0, std::min(text.size(), NumberTextLimit));
    };
    const std::string_view quantity = numberText();
    if (quantity.empty()) return "an item line holds no quantity";
    if (!isNumber(quantity, QuantityDecimals))
        return "the quantity is not a number: " + std::string(quantity);
    item.quantity = quantity;
    const std::optional<std::string_view> code = cursor.field();
    const std::optional<std::string_view> description = code ? cursor.field() : std::nullopt;
    if (!description) return "an item line is cut off before its description ends";
    // The layout puts a blank between the quantity and the code.
    item.productCode = code->substr(!code->empty() && code->front() == ' ' ? 1 : 0);
    item.description = *description;
    struct Amount {
        std::string_view* text;
        const char* name;
    };
    for (const Amount& amount :
         {Amount{&item.unitPrice, "unit price"}, Amount{&item.lineAmountText, "line amount"},
          Amount{&item.lineTaxText, "line tax"}, Amount{&item.shipping, "shipping"}}) {
        const std::string_view text = numberText();
        if (text.empty()) return std::string("an item line is cut off before its ") + amount.name;
        if (!isNumber(text, AmountDecimals))
            return std::string("the ") + amount.name + " is not a number: " + std::string(text);
        *amount.text = text;
    }
    item.lineAmount = valueOf(item.lineAmountText, readableEnd);
    item.lineTax = valueOf(item.lineTaxText, readableEnd);
    cursor.byte();  // the blank after the shipping
    ended = cursor.byte() == EndMark;
    if (!ended) return std::nullopt;  // RecordMark twice: another item follows
    const std::string_view total = numberText();
    if (total.empty()) return "the grand total is missing after the end mark";
    if (!isNumber(total, AmountDecimals)) return "the grand total is not a number: " + std::string(total);
    grandTotal = total;
    return std::nullopt;
}

}  // namespace

ArchiveSource::ArchiveSource(std::string_view bytes)
    : bytes_(bytes.substr(0, bytes.find(static_cast<char>(EndOfFileByte)))) {}

std::size_t ArchiveSource::lineAt(std::size_t offset) {
    offset = std::min(offset, bytes_.size());
    if (offset > countedTo_) {
        linesBefore_ += static_cast<std::size_t>(std::count(
            bytes_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
            bytes_.begin() + static_cast<std::ptrdiff_t>(offset), static_cast<char>(CarriageReturn)));
        countedTo_ = offset;
    }
    return linesBefore_ + 1;
}

bool ArchiveSource::next(SourceRecord& record) {
    // A line: its bytes up to the CR, and where the line after it starts
    // (an LF directly after the CR belongs to the line end).
    const auto lineFrom = [this](std::size_t start, std::size_t& after) {
        const std::size_t end =
            std::min(bytes_.find(static_cast<char>(CarriageReturn), start), bytes_.size());
        after = end;
        if (after < bytes_.size()) ++after;
        if (after < bytes_.size() && static_cast<unsigned char>(bytes_[after]) == LineFeed) ++after;
        return bytes_.substr(start, end - start);
    };
    const auto byteAt = [this](std::size_t at) { return static_cast<unsigned char>(bytes_[at]); };

    // Every line that does not start a record (the placeholder, the empty
    // line before each record, whatever is left of a damaged one) is passed over.
    std::size_t after = 0;
    while (position_ < bytes_.size() && byteAt(position_) != RecordMark) lineFrom(position_, position_);
    if (position_ >= bytes_.size()) return false;

    record.ordinal = ++ordinal_;
    record.offset = position_;
    // Cleared, not replaced: the strings keep their room for the next record.
    ArchiveHeader& header = record.header;
    for (std::string* field : {&header.accountNumber, &header.buyerName, &header.buyerPoBox,
                               &header.buyerAddress, &header.buyerCity, &header.invoiceDate,
                               &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
        field->clear();
    }
    header.invoiceNumber = 0;
    record.items.clear();
    record.grandTotal = {};
    record.endedWithEndMark = false;
    record.damage.clear();

    std::string_view line = lineFrom(position_, after);
    std::size_t recordEnd = position_ + line.size();
    position_ = after;
    const auto finish = [&](Damage damage) {
        if (damage) record.damage = std::move(*damage);
        record.bytes = bytes_.substr(record.offset, recordEnd - record.offset);
        return true;
    };
    if (Damage damage = readHeaderLineOne(line, record.header)) return finish(std::move(damage));
    if (position_ >= bytes_.size()) return finish("the record ends after header line 1");
    line = lineFrom(position_, after);
    recordEnd = position_ + line.size();
    position_ = after;
    if (Damage damage = readHeaderLineTwo(line, record.header)) return finish(std::move(damage));

    // Item lines follow until an empty line (the next record's leading line
    // end), a line starting a record, or the end of the archive.
    while (position_ < bytes_.size() && byteAt(position_) != CarriageReturn &&
           byteAt(position_) != RecordMark) {
        line = lineFrom(position_, after);
        recordEnd = position_ + line.size();
        position_ = after;
        SourceItem& item = record.items.emplace_back();
        if (Damage damage = readItemLine(line, bytes_.data() + bytes_.size(), item, record.grandTotal,
                                         record.endedWithEndMark)) {
            record.items.pop_back();
            return finish("item line " + std::to_string(record.items.size() + 1) + ": " + *damage);
        }
        if (record.endedWithEndMark) break;
    }
    return finish(std::nullopt);
}

}  // namespace invoicedesk
