// Every record of "aa22.yyy" read whole, as Find Invoice reads the record it
// finds; a field longer than a field can be is a finding. Then the items of
// every record read as the sales report reads them, once in pieces of a few
// bytes (where a line seldom lies whole among the held bytes, so that the
// file object's readers take the steps) and once in the default pieces
// (where nearly every line is read inside the held bytes): what the two
// readings meet differing is a finding.
#include <charconv>
#include <string>

#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/data_files.h"
#include "fuzz_harness.h"
#include "system/file_failure.h"

namespace {
// The most bytes a field reads back as.
constexpr std::size_t FieldCapacity = 255;

void appendNumber(std::string& out, const invoicedesk::ArchiveNumber& number) {
    char value[32];
    const auto written = std::to_chars(value, value + sizeof value, number.value);
    out.append(number.text).append("=").append(value, written.ptr).append(":");
    out += std::to_string(number.formattedDecimals) + "|";
}

// What a reading as the report's meets: every header line 1, every item
// line as told (texts, values, the printed form, the EndMark), the grand
// total, whether the items pass over a record start, and where and how a
// damage stops a record or the reading.
std::string itemsAsTheReportReads(invoicedesk::DataFiles& files) {
    using namespace invoicedesk;
    std::string out;
    try {
        ArchiveReader reader(files.archive);
        ArchiveHeaderLine line;
        while (reader.nextRecord(line)) {
            out.append("R").append(line.accountNumber).append("|") +=
                std::to_string(line.invoiceNumber) + "\n";
            reader.passOverHeaderLineTwo();
            const std::size_t itemsStart = reader.position();
            ArchiveItemText item;
            ArchiveReader::ItemRead read;
            while ((read = reader.readNextItem(item)) == ArchiveReader::ItemRead::Item) {
                out += "I";
                appendNumber(out, item.quantity);
                out.append(item.productCode).append("|").append(item.description).append("|");
                for (const ArchiveNumber* number :
                     {&item.unitPrice, &item.lineAmount, &item.lineTax, &item.shipping})
                    appendNumber(out, *number);
                out += item.followedByEndMark ? "end\n" : "\n";
            }
            if (read == ArchiveReader::ItemRead::Damaged) {
                out += "D" + std::to_string(reader.damage().code()) + reader.damage().cause() + "@" +
                       std::to_string(reader.position()) + "\n";
                reader.passOverRecord();
                continue;
            }
            out += "T" + std::to_string(reader.grandTotal()) +
                   (reader.passesOverARecordStart(itemsStart, reader.position()) ? " passes" : "") + "@" +
                   std::to_string(reader.position()) + "\n";
        }
    } catch (const FileFailure& failure) {
        out += "F" + std::to_string(failure.code()) + failure.cause() + "@" +
               std::to_string(files.archive.position()) + "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        const std::string inSmallPieces = itemsAsTheReportReads(files);
        files.setPieceSize(TextFile::DefaultPieceSize);
        if (itemsAsTheReportReads(files) != inSmallPieces)
            fuzz::finding("the items read in other pieces differ");
        ArchiveReader reader(files.archive);
        ArchiveHeaderLine line;
        while (reader.nextRecord(line)) {
            ArchiveRecord record;
            reader.readRestOfRecord(record);
            for (const ArchiveItem& item : record.items) {
                if (item.description.size() > FieldCapacity || item.productCode.size() > FieldCapacity)
                    __builtin_trap();
            }
        }
    });
    return 0;
}
