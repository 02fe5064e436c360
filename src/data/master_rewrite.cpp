#include "data/master_rewrite.h"

#include <cstdio>
#include <string>

#include "data/backup_copy.h"
#include "data/own_form.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

// A master file not in the program's own form loses bytes no reader saw when
// it is rewritten: it is copied to the backup folder first.
void backUpIfNotInOwnForm(DataFiles& files, std::string_view master, const std::source_location& at) {
    TextFile& file = files.master;
    file.openRead(master, at);
    const bool ownForm = isInOwnForm(file.unread());
    file.close(at);
    if (!ownForm) backUpBeforeRewrite(files, master, at);
}

}  // namespace

void backUpBeforeRewrite(DataFiles& files, std::string_view master, std::source_location at) {
    std::string path;
    if (const StagingError failure =
            copyToBackup(files.fileSystem, std::string(master), files.clock.now(), path))
        failBackup(failure, at);
    std::fprintf(stderr, "%.*s holds bytes its rewrite would not keep; its old bytes were copied to %s\n",
                 static_cast<int>(master.size()), master.data(), path.c_str());
}

void replaceThroughStaging(DataFiles& files, std::string_view master, std::string_view content,
                           std::source_location at) {
    backUpIfNotInOwnForm(files, master, at);
    TextFile& staging = files.staging;
    staging.createStaging(StagingFileName, at);
    staging.writeText(content, 0, at);
    staging.close(at);
    staging.replaceFileWith(master, at);
}

}  // namespace invoicedesk
