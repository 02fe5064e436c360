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

std::optional<double> numberOf(std::string_view text) {
    // The form the program writes amounts in is read straight from its digits.
    constexpr int AmountDecimals = 2;
    if (isFormattedNumberText(text, AmountDecimals)) return storedAmountValue(text);
    return parseNumber(text.substr(0, std::min(text.size(), NumberTextLimit)));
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
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(fieldEnd, start);
        if (end == std::string_view::npos) break;
        parts.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (parts.size() + 1 < HeaderLineTwoParts)
        return "header line 2 has " + std::to_string(parts.size()) + " field ends where 9 belong";
    std::string* const fields[FieldsBeforeSalesman] = {
        &header.buyerName,   &header.buyerPoBox, &header.buyerAddress, &header.buyerCity,
        &header.invoiceDate, &header.dateOrdered, &header.poNumber,   &header.terms};
    const auto cut = [](std::string_view text) { return text.substr(0, std::min(text.size(), LineCapacity)); };
    for (std::size_t i = 0; i < FieldsBeforeSalesman; ++i) fields[i]->assign(cut(parts[i]));
    const std::size_t salesmanStart = static_cast<std::size_t>(parts[FieldsBeforeSalesman].data() - line.data());
    const std::size_t lastFieldEnd = start - 1;
    header.salesman.assign(cut(line.substr(salesmanStart, lastFieldEnd - salesmanStart)));
    LineCursor rest(line.substr(start));
    const std::string_view number = rest.numberText();
    if (!integerOf(number)) return "the invoice number of header line 2 is not a number: " + std::string(number);
    return std::nullopt;
}

// One item line; `ended` tells whether it closed the record with EndMark.
Damage readItemLine(std::string_view line, SourceItem& item, double& grandTotal, bool& ended) {
    LineCursor cursor(line);
    const std::string_view quantity = cursor.numberText();
    if (quantity.empty()) return "an item line holds no quantity";
    if (!numberOf(quantity)) return "the quantity is not a number: " + std::string(quantity);
    item.quantity = quantity;
    const std::optional<std::string_view> code = cursor.field();
    const std::optional<std::string_view> description = code ? cursor.field() : std::nullopt;
    if (!description) return "an item line is cut off before its description ends";
    // The layout puts a blank between the quantity and the code.
    item.productCode = code->substr(!code->empty() && code->front() == ' ' ? 1 : 0);
    item.description = *description;
    std::string_view shippingText;
    struct Amount {
        double* value;
        std::string_view* text;
        const char* name;
    };
    for (const Amount& amount : {Amount{&item.unitPrice, &item.unitPriceText, "unit price"},
                                 Amount{&item.lineAmount, &item.lineAmountText, "line amount"},
                                 Amount{&item.lineTax, &item.lineTaxText, "line tax"},
                                 Amount{&item.shipping, &shippingText, "shipping"}}) {
        const std::string_view text = cursor.numberText();
        if (text.empty()) return std::string("an item line is cut off before its ") + amount.name;
        const std::optional<double> value = numberOf(text);
        if (!value) return std::string("the ") + amount.name + " is not a number: " + std::string(text);
        *amount.value = *value;
        *amount.text = text;
    }
    cursor.byte();  // the blank after the shipping
    ended = cursor.byte() == EndMark;
    if (!ended) return std::nullopt;  // RecordMark twice: another item follows
    const std::string_view total = cursor.numberText();
    if (total.empty()) return "the grand total is missing after the end mark";
    const std::optional<double> value = numberOf(total);
    if (!value) return "the grand total is not a number: " + std::string(total);
    grandTotal = *value;
    return std::nullopt;
}

}  // namespace

ArchiveSource::ArchiveSource(std::string_view bytes)
    : bytes_(bytes.substr(0, bytes.find(static_cast<char>(EndOfFileByte)))) {}

std::size_t ArchiveSource::lineAt(std::size_t offset) {
    offset = std::min(offset, bytes_.size());
    if (offset > countedTo_) {
        linesBefore_ += static_cast<std::size_t>(
            std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                       bytes_.begin() + static_cast<std::ptrdiff_t>(offset), static_cast<char>(CarriageReturn)));
        countedTo_ = offset;
    }
    return linesBefore_ + 1;
}

bool ArchiveSource::next(SourceRecord& record) {
    // A line: its bytes up to the CR, and where the line after it starts
    // (an LF directly after the CR belongs to the line end).
    const auto lineFrom = [this](std::size_t start, std::size_t& after) {
        const std::size_t end = std::min(bytes_.find(static_cast<char>(CarriageReturn), start), bytes_.size());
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
    record.header = ArchiveHeader{};
    record.items.clear();
    record.grandTotal = 0;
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
    while (position_ < bytes_.size() && byteAt(position_) != CarriageReturn && byteAt(position_) != RecordMark) {
        line = lineFrom(position_, after);
        recordEnd = position_ + line.size();
        position_ = after;
        SourceItem& item = record.items.emplace_back();
        if (Damage damage = readItemLine(line, item, record.grandTotal, record.endedWithEndMark)) {
            record.items.pop_back();
            return finish("item line " + std::to_string(record.items.size() + 1) + ": " + *damage);
        }
        if (record.endedWithEndMark) break;
    }
    return finish(std::nullopt);
}

}  // namespace invoicedesk
