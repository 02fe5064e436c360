#include "data/data_file_twins.h"

#include <utility>

#include "data/data_files.h"

namespace invoicedesk {

std::vector<std::vector<std::string>> dataFilesNamedTwice(FileSystem& fileSystem) {
    std::vector<std::vector<std::string>> twins;
    for (const std::string_view name : DataFileNames) {
        std::vector<std::string> names;
        // A folder that cannot be listed has no twins to show; its first
        // read says what is wrong with it.
        if (fileSystem.namesAlike(std::string(name), names) == 0 && names.size() > 1)
            twins.push_back(std::move(names));
    }
    return twins;
}

}  // namespace invoicedesk
