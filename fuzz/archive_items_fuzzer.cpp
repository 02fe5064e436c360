// Every record of "aa22.yyy" read whole, as Find Invoice reads the record it
// finds; a field longer than a field can be is a finding.
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "fuzz_harness.h"

namespace {
// The most bytes a field reads back as.
constexpr std::size_t FieldCapacity = 255;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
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
