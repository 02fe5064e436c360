/*
 * Takes a line by consuming it or only looks at it, so a caller can test for a FieldEnd and still
 * read the line whole.
 */
#include "data/line_reading.h"

#include <cstring>

#include "data/marks.h"

namespace invoicedesk {

std::string readLine(TextFile& file, std::size_t capacity, std::source_location at) {
    std::string line = file.readText(capacity, at);
    file.skipLine(at);
    return line;
}

std::string_view peekLine(TextFile& file) { return file.peekLine(); }

bool peekLineHasFieldEnd(TextFile& file) {
    return peekLine(file).find(static_cast<char>(FieldEnd)) != std::string_view::npos;
}

}  // namespace invoicedesk
