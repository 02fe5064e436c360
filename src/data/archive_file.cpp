#include "data/archive_file.h"

#include <algorithm>

#include "data/archive_walk.h"
#include "data/attribute_protocol.h"
#include "data/fields.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/numbers.h"

namespace invoicedesk {

namespace {

inline constexpr int AmountDecimals = 2;
inline constexpr int QuantityDecimals = 0;
inline constexpr char Blank = ' ';

void appendLineEnd(std::string& out) {
    out += static_cast<char>(CarriageReturn);
    out += static_cast<char>(LineFeed);
}

void appendField(std::string& out, std::string_view field) {
    out += field;
    out += static_cast<char>(FieldEnd);
}

void appendAmount(std::string& out, double amount, int decimals) { out += formatAmount(amount, decimals); }

unsigned char firstUnreadByte(const TextFile& file) {
    return static_cast<unsigned char>(file.unread().front());
}

// Reads the archive by the byte rules. The fields are the bulk of the work:
// in an archive without a byte 26 (every archive the program writes) a field
// is the bytes up to the next FieldEnd, or to the end of the file, cut to its
// first line of at most 255 bytes, which is what the field reader gives, so
// it is taken straight from the loaded bytes; anywhere else the field reader
// itself reads it. Numbers, marks and line ends go through the file object.
class ArchiveReader {
public:
    explicit ArchiveReader(TextFile& archive)
        : archive_(archive),
          fastFields_(archive.unread().find(static_cast<char>(EndOfFileByte)) == std::string_view::npos) {}

    TextFile& file() { return archive_; }

    // Reads a field into `text`, reusing its storage.
    void readField(std::string& text) {
        if (!fastFields_) {
            text = invoicedesk::readField(archive_);
            return;
        }
        const std::string_view rest = archive_.unread();
        const std::size_t fieldEnd = rest.find(static_cast<char>(FieldEnd));
        const std::string_view field = rest.substr(0, fieldEnd);
        archive_.advance(fieldEnd == std::string_view::npos ? rest.size() : fieldEnd + 1);
        const std::size_t lineEnd = field.find(static_cast<char>(CarriageReturn));
        text.assign(field.substr(0, std::min({lineEnd, field.size(), LineCapacity})));
    }

    // Whether an item line follows: a record without items is followed by an
    // empty line (the next record's leading line end), by the next record's
    // header line 1, or by the end of the file.
    bool itemLineFollows() {
        if (archive_.atEnd()) return false;
        const unsigned char first = firstUnreadByte(archive_);
        return first != CarriageReturn && first != RecordMark;
    }

    // One record from its RecordMark on, at which the file stands.
    void readRecord(ArchiveRecord& record) {
        record.grandTotal = 0;
        readHeaderLineOne(record.header);
        readHeaderLineTwo(record.header);
        readItems(record);
    }

    void readHeaderLineOne(ArchiveHeader& header) {
        archive_.readChar();  // the RecordMark
        readField(header.accountNumber);
        header.invoiceNumber = archive_.readInteger();
        archive_.skipLine();
    }

    void readHeaderLineTwo(ArchiveHeader& header) {
        for (std::string* field :
             {&header.buyerName, &header.buyerPoBox, &header.buyerAddress, &header.buyerCity,
              &header.invoiceDate, &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
            readField(*field);
        }
        // Header line 2 repeats the number of header line 1, which is the one
        // the readers go by; it is read all the same, so a damaged one fails.
        archive_.readInteger();
        archive_.skipLine();
    }

    // Reads the items of a record from its first item line, each item as the
    // byte rules read it; the record ends after the item followed by EndMark
    // (then the grand total), or where no further item line follows.
    // The record's item vector is reused from the record before, with the
    // storage of its strings, and cut to the items read.
    void readItems(ArchiveRecord& record) {
        std::size_t count = 0;
        readItemLines(record, count);
        record.items.resize(count);
    }

    void readItemLines(ArchiveRecord& record, std::size_t& count) {
        while (itemLineFollows()) {
            if (count == record.items.size()) record.items.emplace_back();
            ArchiveItem& item = record.items[count++];
            item.quantity = archive_.readNumber();
            readField(item.productCode);
            readField(item.description);
            item.unitPrice = archive_.readNumber();
            item.lineAmount = archive_.readNumber();
            item.lineTax = archive_.readNumber();
            item.shipping = archive_.readNumber();
            archive_.readChar();  // the blank after the shipping
            const unsigned char mark = archive_.readChar();
            if (mark == EndMark) {
                record.grandTotal = archive_.readNumber();
                archive_.skipLine();
                return;
            }
            archive_.readChar();  // the second RecordMark
            archive_.skipLine();
        }
    }

private:
    TextFile& archive_;
    const bool fastFields_;
};

}  // namespace

std::string encodeArchiveRecord(const ArchiveRecord& record) {
    const ArchiveHeader& header = record.header;
    const std::string number = formatInteger(header.invoiceNumber);
    std::string out;
    appendLineEnd(out);

    out += static_cast<char>(RecordMark);
    appendField(out, header.accountNumber);
    out += number;
    appendLineEnd(out);

    for (const std::string* field :
         {&header.buyerName, &header.buyerPoBox, &header.buyerAddress, &header.buyerCity, &header.invoiceDate,
          &header.dateOrdered, &header.poNumber, &header.terms, &header.salesman}) {
        appendField(out, *field);
    }
    out += number;
    appendLineEnd(out);

    for (std::size_t index = 0; index < record.items.size(); ++index) {
        const ArchiveItem& item = record.items[index];
        out += Blank;
        appendAmount(out, item.quantity, QuantityDecimals);
        appendField(out, item.productCode);  // carries the blank before the code
        appendField(out, item.description);
        for (double amount : {item.unitPrice, item.lineAmount, item.lineTax, item.shipping}) {
            appendAmount(out, amount, AmountDecimals);
            out += Blank;
        }
        if (index + 1 < record.items.size()) {
            out += static_cast<char>(RecordMark);
            out += static_cast<char>(RecordMark);
            appendLineEnd(out);
        } else {
            out += static_cast<char>(EndMark);
            appendAmount(out, record.grandTotal, AmountDecimals);
        }
    }
    return out;
}

ArchiveItem archiveItemOf(const InvoiceLineRecord& line, double shipping) {
    ArchiveItem item;
    item.quantity = line.quantity;
    item.productCode = std::string(1, Blank) + line.productCode;
    item.description = line.description;
    item.unitPrice = line.unitPrice;
    item.lineAmount = line.lineAmount;
    item.lineTax = line.lineTax;
    item.shipping = shipping;
    return item;
}

void openArchiveForAppend(DataFiles& files) {
    files.archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    files.archive.openAppend(ArchiveFileName);
}

void finishArchiveRecord(DataFiles& files, const ArchiveRecord& record) {
    TextFile& archive = files.archive;
    archive.writeText(encodeArchiveRecord(record));
    archive.close();
    archive.setAttributes(AttributesBetweenUses);
}

void appendArchiveRecord(DataFiles& files, const ArchiveRecord& record) {
    openArchiveForAppend(files);
    finishArchiveRecord(files, record);
}

void scanArchive(TextFile& archive, const std::function<bool(ArchiveRecord&&)>& visit) {
    archive.openRead(ArchiveFileName);
    ArchiveReader reader(archive);
    // One record is reused while the visitor leaves it alone, to spare the
    // allocations of a long scan; what it takes away it gets whole.
    ArchiveRecord record;
    while (!archive.atEnd()) {
        // Every line that does not begin a record (the placeholder, the empty
        // line before each record) is passed over whole.
        if (firstUnreadByte(archive) != RecordMark) {
            archive.skipLine();
            continue;
        }
        reader.readRecord(record);
        if (!visit(std::move(record))) return;
    }
}

std::optional<ArchiveRecord> findArchivedInvoice(TextFile& archive, double wantedNumber) {
    std::optional<ArchiveRecord> found;
    archive.openRead(ArchiveFileName);
    if (isWalkableArchive(archive)) {
        // The walk checks every record as scanArchive reads it but keeps
        // nothing; the record found is then read whole from its start.
        bool matched = false;
        walkArchiveRecords(archive, [&](const ArchiveRecordStart& start) {
            matched = static_cast<double>(start.invoiceNumber) == wantedNumber;
            return !matched;
        });
        if (!matched) return found;
        ArchiveReader reader(archive);
        found.emplace();
        reader.readRecord(*found);
        return found;
    }
    scanArchive(archive, [&](ArchiveRecord&& record) {
        if (static_cast<double>(record.header.invoiceNumber) != wantedNumber) return true;
        found = std::move(record);
        return false;
    });
    return found;
}

std::vector<ArchiveRecord> recordsOfAccount(TextFile& archive, std::string_view accountNumber) {
    std::vector<ArchiveRecord> records;
    scanArchive(archive, [&](ArchiveRecord&& record) {
        if (record.header.accountNumber == accountNumber) records.push_back(std::move(record));
        return true;
    });
    return records;
}

std::vector<ArchiveRecord> readArchiveRecords(TextFile& archive) {
    std::vector<ArchiveRecord> records;
    scanArchive(archive, [&](ArchiveRecord&& record) {
        records.push_back(std::move(record));
        return true;
    });
    return records;
}

void writeEmptyArchive(DataFiles& files) {
    TextFile& archive = files.archive;
    archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    archive.create(ArchiveFileName);
    archive.writeText(ArchivePlaceholder);
    archive.close();
    archive.setAttributes(AttributesBetweenUses);
}

}  // namespace invoicedesk
