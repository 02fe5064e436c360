#include "data/archive_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "data/fields.h"
#include "data/line_reading.h"
#include "data/marks.h"

namespace invoicedesk {

namespace {

// The fields of header line 2 before its repeated invoice number.
constexpr std::size_t HeaderLineTwoFields = 9;

unsigned char firstUnreadByte(const TextFile& file) { return static_cast<unsigned char>(file.unread().front()); }

// Header line 2 with more FieldEnds than fields: the first eight fields
// as the field reader gives them, the salesman up to the last FieldEnd.
void readOverfullHeaderLineTwo(TextFile& archive, std::string_view line, ArchiveHeader& header) {
    const std::array<std::string*, HeaderLineTwoFields - 1> leading = {
        &header.buyerName,   &header.buyerPoBox,   &header.buyerAddress, &header.buyerCity,
        &header.invoiceDate, &header.dateOrdered,  &header.poNumber,     &header.terms};
    const auto cut = [](std::string_view field) { return std::string(field.substr(0, LineCapacity)); };
    std::size_t at = 0;
    for (std::string* field : leading) {
        const std::size_t end = line.find(static_cast<char>(FieldEnd), at);
        *field = cut(line.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t lastFieldEnd = line.rfind(static_cast<char>(FieldEnd));
    header.salesman = cut(line.substr(at, lastFieldEnd - at));
    archive.advance(lastFieldEnd + 1);
}

}  // namespace

ArchiveReader::ArchiveReader(TextFile& archive) : archive_(archive) {
    archive_.openRead(ArchiveFileName);
    hadEndOfFileByte_ = archive_.endOfFileByteAhead();
}

bool ArchiveReader::nextRecord(ArchiveHeaderLine& line) {
    // Every line that does not begin a record (the placeholder, the empty
    // line before each record, the lines of a record not read) is passed
    // over whole.
    archive_.skipLinesNotStartingWith(RecordMark);
    if (archive_.atEnd()) return false;
    archive_.readChar();
    line.accountNumber = readFieldView(archive_, accountCopy_);
    line.invoiceNumber = archive_.readInteger();
    archive_.skipLine();
    itemsDone_ = false;
    grandTotalFollows_ = false;
    grandTotal_ = 0;
    return true;
}

void ArchiveReader::skipLine() { archive_.skipLine(); }

void ArchiveReader::readHeaderLineTwo(ArchiveHeader& header) {
    const std::string_view line = peekLine(archive_);
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), static_cast<char>(FieldEnd))) >
        HeaderLineTwoFields) {
        readOverfullHeaderLineTwo(archive_, line, header);
    } else {
        for (std::string* field :
             {&header.buyerName, &header.buyerPoBox, &header.buyerAddress, &header.buyerCity, &header.invoiceDate,
              &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
            *field = readField(archive_);
        }
    }
    // The repeated number is read, so a damaged one fails; header line 1's is
    // the one the readers go by.
    archive_.readInteger();
    archive_.skipLine();
}

bool ArchiveReader::itemLineFollows() {
    if (itemsDone_ || archive_.atEnd()) return false;
    const unsigned char first = firstUnreadByte(archive_);
    return first != CarriageReturn && first != RecordMark;
}

bool ArchiveReader::nextItem(ArchiveItemText& item) {
    // The grand total after the last item is read when the record's items
    // are asked for again: the item before it is complete without it.
    if (grandTotalFollows_) {
        grandTotalFollows_ = false;
        itemsDone_ = true;
        grandTotal_ = archive_.readNumber();
        archive_.skipLine();
        return false;
    }
    if (!itemLineFollows()) {
        itemsDone_ = true;
        return false;
    }
    const auto readNumber = [this](ArchiveNumber& number) { number.value = archive_.readNumber(number.text); };
    readNumber(item.quantity);
    item.productCode = readFieldView(archive_, codeCopy_);
    item.description = readFieldView(archive_, descriptionCopy_);
    readNumber(item.unitPrice);
    readNumber(item.lineAmount);
    readNumber(item.lineTax);
    readNumber(item.shipping);
    archive_.readChar();  // the blank after the shipping
    item.followedByEndMark = archive_.readChar() == EndMark;
    if (item.followedByEndMark) {
        grandTotalFollows_ = true;
    } else {
        archive_.readChar();  // the second RecordMark
        archive_.skipLine();
    }
    return true;
}

bool ArchiveReader::passesOverARecordStart(std::size_t from, std::size_t to) const {
    const std::string_view rest = archive_.unread();
    const char* const bytes = rest.data() - archive_.position();
    const auto at = [bytes](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    if (hadEndOfFileByte_ && std::memchr(bytes + from, EndOfFileByte, to - from) != nullptr) return true;
    for (std::size_t index = from; index < to;) {
        const void* found = std::memchr(bytes + index, CarriageReturn, to - index);
        if (found == nullptr) return false;
        std::size_t lineStart = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) + 1;
        if (lineStart < to && at(lineStart) == LineFeed) ++lineStart;
        if (lineStart < to && at(lineStart) == RecordMark) return true;
        index = lineStart;
    }
    return false;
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
    }
    record.grandTotal = grandTotal_;
}

}  // namespace invoicedesk
