#include "data/line_reading.h"

#include <cstring>

#include "data/marks.h"

namespace invoicedesk {

std::string readLine(TextFile& file, std::size_t capacity, std::source_location at) {
    std::string line = file.readText(capacity, at);
    file.skipLine(at);
    return line;
}

std::string_view peekLine(const TextFile& file) {
    const std::string_view rest = file.unreadBeforeEnd();
    const void* lineEnd = rest.empty() ? nullptr : std::memchr(rest.data(), CarriageReturn, rest.size());
    return lineEnd == nullptr
               ? rest
               : rest.substr(0, static_cast<std::size_t>(static_cast<const char*>(lineEnd) - rest.data()));
}

bool peekLineHasFieldEnd(const TextFile& file) {
    return peekLine(file).find(static_cast<char>(FieldEnd)) != std::string_view::npos;
}

}  // namespace invoicedesk
