#include "data/archive_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "data/field_reading.h"
#include "data/line_reading.h"
#include "data/marks.h"

namespace invoicedesk {

namespace {

// The fields of header line 2 before its repeated invoice number.
constexpr std::size_t HeaderLineTwoFields = 9;

unsigned char firstUnreadByte(const TextFile& file) {
    return static_cast<unsigned char>(file.unread().front());
}

// Header line 2 with more FieldEnds than fields: the first eight fields
// as the field reader gives them, the salesman up to the last FieldEnd.
void readOverfullHeaderLineTwo(TextFile& archive, std::string_view line, ArchiveHeader& header) {
    const std::array<std::string*, HeaderLineTwoFields - 1> leading = {
        &header.buyerName,   &header.buyerPoBox,  &header.buyerAddress, &header.buyerCity,
        &header.invoiceDate, &header.dateOrdered, &header.poNumber,     &header.terms};
    const auto cut = [](std::string_view field) { return std::string(fieldText(field)); };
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

// Whether a CR ends the line at which the file stands (not the end of the file).
bool lineEndFollows(const TextFile& file) {
    const std::size_t lineLength = peekLine(file).size();
    const std::string_view rest = file.unread();
    return lineLength < rest.size() && static_cast<unsigned char>(rest[lineLength]) == CarriageReturn;
}

}  // namespace

ArchiveReader::ArchiveReader(TextFile& archive, Missing missing) : archive_(archive) {
    if (missing == Missing::IsEmpty) {
        present_ = archive_.openReadIfPresent(ArchiveFileName);
    } else {
        archive_.openRead(ArchiveFileName);
    }
    hadEndOfFileByte_ = archive_.endOfFileByteAhead();
}

bool ArchiveReader::startNextRecord(std::string_view& accountNumber) {
    if (!present_) return false;
    // Every line that does not begin a record (the placeholder, the empty
    // line before each record, the lines of a record not read) is passed
    // over whole.
    archive_.skipLinesNotStartingWith(RecordMark);
    if (archive_.atEnd()) return false;
    recordStart_ = archive_.position();
    itemRead_ = endMarkRead_ = headerLineTwoEnded_ = false;
    archive_.readChar();
    accountNumber = readFieldView(archive_, accountCopy_);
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
    line.invoiceNumber = archive_.readInteger();
    finishHeaderLineOne();
    return true;
}

bool ArchiveReader::nextRecordNumber(std::optional<std::int32_t>& invoiceNumber) {
    std::string_view accountNumber;
    if (!startNextRecord(accountNumber)) return false;
    invoiceNumber = archive_.readIntegerIfOne();
    finishHeaderLineOne();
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
             {&header.buyerName, &header.buyerPoBox, &header.buyerAddress, &header.buyerCity,
              &header.invoiceDate, &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
            *field = readField(archive_);
        }
    }
    // The repeated number is read, so a damaged one fails; header line 1's is
    // the one the readers go by.
    archive_.readInteger();
    headerLineTwoEnded_ = lineEndFollows(archive_);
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
        endMarkRead_ = true;
        archive_.skipLine();
        return false;
    }
    if (!itemLineFollows()) {
        itemsDone_ = true;
        return false;
    }
    const auto readNumber = [this](ArchiveNumber& number) {
        number.value = archive_.readNumber(number.text);
    };
    readNumber(item.quantity);
    item.productCode = readFieldView(archive_, codeCopy_);
    item.description = readFieldView(archive_, descriptionCopy_);
    readNumber(item.unitPrice);
    readNumber(item.lineAmount);
    readNumber(item.lineTax);
    readNumber(item.shipping);
    itemRead_ = true;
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

// ---- for a reader that goes on after a damaged record (the export) ----

std::string_view ArchiveReader::recordBytes() const {
    const std::size_t length = archive_.position() - recordStart_;
    std::string_view bytes(archive_.unread().data() - length, length);
    if (bytes.ends_with("\r\n")) {
        bytes.remove_suffix(2);
    } else if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

bool ArchiveReader::recordComplete() const { return itemRead_ ? endMarkRead_ : headerLineTwoEnded_; }

void ArchiveReader::passOverRecord() {
    archive_.seek(recordStart_);
    archive_.skipLine();
    itemsDone_ = true;
    grandTotalFollows_ = false;
}

}  // namespace invoicedesk
