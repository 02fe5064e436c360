#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk {

// A books file is one file whatever the case of its letters: "AA22.YYY" and
// "aa22.yyy" name one file, as books users bring often name them in
// capitals. The file-system seam finds every name so; these are its rules,
// in one place.

// A-Z and a-z alike; every other byte only as itself.
bool sameNameButCase(std::string_view a, std::string_view b);

// Names of one file in letters of either case, in the order they are told
// in: small letters first ("aa1.yyy" before "AA1.YYY").
void sortNamesAlike(std::vector<std::string>& names);

// The names as a message says them: "aa1.yyy and AA1.YYY", or "a, b and c".
std::string listOfNames(const std::vector<std::string>& names);

// The path a call on `path` is made on: `path` itself where no name of its
// folder is alike (a file made anew takes the name as the program gives it)
// or the folder cannot be listed; the folder and the one name alike where
// there is one; ENOTUNIQ where there are two or more (FileSystem::namesAlike
// gives them). Asks `fileSystem` for the names alone; opens nothing.
int nameOnDisk(FileSystem& fileSystem, const std::string& path, std::string& found);

// The folder part of `path` with its '/' ("" for a name of the current
// directory), and its last name.
std::string_view folderOf(std::string_view path);
std::string_view lastNameOf(std::string_view path);

}  // namespace invoicedesk
