#include "data/archive_file.h"

#include <source_location>

#include "data/archive_reader.h"
#include "data/attribute_protocol.h"
#include "data/field_reading.h"
#include "data/marks.h"
#include "data/master_rewrite.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/staged_replacement.h"
#include "system/file_failure.h"

namespace invoicedesk {

namespace {
inline constexpr char Blank = ' ';

void appendLineEnd(std::string& out) {
    out += static_cast<char>(CarriageReturn);
    out += static_cast<char>(LineFeed);
}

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
        out += formatQuantity(item.quantity);
        appendField(out, item.productCode);  // carries the blank before the code
        appendField(out, item.description);
        for (double amount : {item.unitPrice, item.lineAmount, item.lineTax, item.shipping}) {
            out += formatMoney(amount);
            out += Blank;
        }
        if (index + 1 < record.items.size()) {
            out += static_cast<char>(RecordMark);
            out += static_cast<char>(RecordMark);
            appendLineEnd(out);
        } else {
            out += static_cast<char>(EndMark);
            out += formatMoney(record.grandTotal);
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

std::string_view storedProductCode(std::string_view archivedCode) {
    if (archivedCode.starts_with(Blank)) archivedCode.remove_prefix(1);
    return archivedCode;
}

namespace {

// An archive holding a byte 26 (the end-of-file mark older books end with,
// or a stray one inside) would take a record appended after it where no
// reader sees it, and one put before it inside another record's lines: it is
// copied whole to the backup folder and rewritten without its byte 26s
// first, so that every record stays whole and a new one lands after all of
// them. A missing archive is left for the append to fail on.
void dropEndOfFileBytes(DataFiles& files) {
    bool holds = false;
    if (const StagingError failure =
            findEndOfFileByteIn(files.fileSystem, std::string(ArchiveFileName), holds))
        throw FileFailure(failureCodeFromErrno(failure.error), std::string(ArchiveFileName),
                          failure.operation, std::source_location::current());
    if (!holds) return;
    TextFile& archive = files.archive;
    archive.openRead(ArchiveFileName);
    std::string kept(archive.unread());
    archive.close();
    std::erase(kept, static_cast<char>(EndOfFileByte));
    // Not in the program's own form: backed up before it is rewritten.
    replaceThroughStaging(files, ArchiveFileName, kept);
}

}  // namespace

void openArchiveForAppend(DataFiles& files) {
    files.archive.setAttributes(ArchiveFileName, AttributesWhileWritten);
    dropEndOfFileBytes(files);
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

namespace {

// A record found by its header line 1, the rest of it still to read.
ArchiveRecord recordStartingWith(const ArchiveHeaderLine& line) {
    ArchiveRecord record;
    record.header.accountNumber = line.accountNumber;
    record.header.invoiceNumber = line.invoiceNumber;
    return record;
}

}  // namespace

void scanArchive(TextFile& archive, const std::function<bool(ArchiveRecord&&)>& visit) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        ArchiveRecord record = recordStartingWith(line);
        reader.readRestOfRecord(record);
        if (!visit(std::move(record))) return;
    }
}

std::optional<ArchiveRecord> findArchivedInvoice(TextFile& archive, double wantedNumber) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        if (static_cast<double>(line.invoiceNumber) != wantedNumber) continue;
        ArchiveRecord record = recordStartingWith(line);
        reader.readRestOfRecord(record);
        return record;
    }
    return std::nullopt;
}

std::optional<ArchiveRecord> refindArchivedItems(TextFile& archive, double wantedNumber) {
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        if (static_cast<double>(line.invoiceNumber) != wantedNumber) continue;
        ArchiveRecord record = recordStartingWith(line);
        reader.passOverHeaderLineTwo();
        reader.readItems(record);
        return record;
    }
    return std::nullopt;
}

std::vector<ArchiveRecord> recordsOfAccount(TextFile& archive, std::string_view accountNumber) {
    std::vector<ArchiveRecord> records;
    ArchiveReader reader(archive);
    ArchiveHeaderLine line;
    while (reader.nextRecord(line)) {
        if (line.accountNumber != accountNumber) continue;
        records.push_back(recordStartingWith(line));
        reader.passOverHeaderLineTwo();
        reader.readItems(records.back());
    }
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

std::optional<std::int32_t> highestArchivedInvoiceNumber(TextFile& archive) {
    std::optional<std::int32_t> highest;
    ArchiveReader reader(archive, ArchiveReader::Missing::IsEmpty);
    reader.visitEveryInvoiceNumber([&highest](std::optional<std::int32_t> number) {
        if (number && (!highest || *number > *highest)) highest = number;
    });
    if (archive.state() != TextFile::State::Closed) archive.close();
    return highest;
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
