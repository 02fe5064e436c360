#include "system/name_case.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace invoicedesk {
namespace {

// Not the C library's tolower: the program's locale must not make other
// bytes alike.
char smallLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool sameNameButCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return smallLetter(x) == smallLetter(y); });
}

void sortNamesAlike(std::vector<std::string>& names) {
    // Names alike differ only where one has a capital and the other a small
    // letter, and small letters are the higher bytes.
    std::ranges::sort(names, std::greater<>());
}

std::string listOfNames(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list.append(i + 1 == names.size() ? " and " : ", ");
        list.append(names[i]);
    }
    return list;
}

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view lastNameOf(std::string_view path) { return path.substr(folderOf(path).size()); }

int nameOnDisk(FileSystem& fileSystem, const std::string& path, std::string& found) {
    found = path;
    std::vector<std::string> names;
    // A folder that cannot be listed: the call on the name as asked says what is wrong.
    if (fileSystem.namesAlike(path, names) != 0 || names.empty()) return 0;
    if (names.size() > 1) return ENOTUNIQ;
    found = std::string(folderOf(path)) + names.front();
    return 0;
}

}  // namespace invoicedesk
