#include "data/master_rewrite.h"

namespace invoicedesk {

void replaceThroughStaging(DataFiles& files, std::string_view master, std::string_view content,
                           std::source_location at) {
    TextFile& staging = files.staging;
    staging.createStaging(StagingFileName, at);
    staging.writeText(content, 0, at);
    staging.close(at);
    staging.replaceFileWith(master, at);
}

}  // namespace invoicedesk
