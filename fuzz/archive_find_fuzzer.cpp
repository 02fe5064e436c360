// The invoice lookup of "aa22.yyy": one number in the seeds and one no record
// has, which scans it all, each searched from the start and through what the
// run keeps of the earlier searches; both give the same record or failure.
#include <string>

#include "data/archive_file.h"
#include "fuzz_harness.h"
#include "system/file_failure.h"

namespace {

using namespace invoicedesk;

// The record's bytes as read, "none", or the failure's box and cause.
std::string outcome(DataFiles& files, double number, KeptArchive* kept) {
    try {
        const std::optional<ArchiveRecord> found = findArchivedInvoice(files.archive, number, kept);
        return found ? encodeArchiveRecord(*found) : "none";
    } catch (const FileFailure& failure) {
        return failure.boxText() + " " + failure.cause();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        for (const double number : {1001.0, -1.0, 1001.0}) {
            if (outcome(files, number, &files.keptArchive) != outcome(files, number, nullptr))
                fuzz::finding("a search through the kept readings differs from one from the start");
        }
    });
    return 0;
}
