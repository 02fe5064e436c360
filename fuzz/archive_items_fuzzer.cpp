// Every record of "aa22.yyy" with its items; a field longer than a field can be is a finding.
#include "data/archive_file.h"
#include "fuzz_harness.h"

namespace {
// The most bytes a field reads back as.
constexpr std::size_t FieldCapacity = 255;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        for (const ArchiveRecord& record : readArchiveRecords(files.archive)) {
            for (const ArchiveItem& item : record.items) {
                if (item.description.size() > FieldCapacity || item.productCode.size() > FieldCapacity)
                    __builtin_trap();
            }
        }
    });
    return 0;
}
