#include "data/attribute_protocol.h"

#include <string>

namespace invoicedesk {

void setFileAttributes(DataFiles& files, std::string_view name, int attributes) {
    // Setting attributes never fails: the error of a missing file is dropped.
    (void)files.fileSystem.setAttributes(std::string(name), attributes);
}

}  // namespace invoicedesk
