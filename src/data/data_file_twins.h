#pragma once

#include <string>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk {

// The start check on the books' names, made after the lock and before the
// main window: the data files (DataFileNames) that the folder holds under two
// or more names differing only in the case of their letters, "aa1.yyy"
// beside "AA1.YYY". The program cannot tell which of them is the book, so
// it must not start on them. One entry per such file, in the order of
// DataFileNames: its names, small letters first. Only names are read.
std::vector<std::vector<std::string>> dataFilesNamedTwice(FileSystem& fileSystem);

}  // namespace invoicedesk
