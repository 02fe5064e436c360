// "aa22.yyy" as the sales report reads it (header line 2 passed over, the
// items of one account's records read, a record that runs into the next
// passed over again) and as the reprint finds its record's items.
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        ArchiveReader reader(files.archive);
        ArchiveHeaderLine line;
        ArchiveItemText item;
        while (reader.nextRecord(line)) {
            if (line.accountNumber != "A1") continue;
            reader.passOverHeaderLineTwo();
            const std::size_t itemsStart = reader.position();
            while (reader.nextItem(item)) {
            }
            if (reader.passesOverARecordStart(itemsStart, reader.position())) reader.passOverRecord();
        }
        files.archive.close();
        refindArchivedItems(files.archive, 1001);
        refindArchivedItems(files.archive, -1);
    });
    return 0;
}
