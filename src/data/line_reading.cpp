/*
 * Reads one line of an open file or looks ahead at it; peeking works on the unread bytes and moves
 * nothing.
 */
#include "data/line_reading.h"

#include <algorithm>

#include "data/marks.h"

namespace invoicedesk {

std::string readLine(TextFile& file, std::size_t capacity, std::source_location at) {
    std::string line = file.readText(capacity, at);
    file.skipLine(at);
    return line;
}

std::string_view peekLine(const TextFile& file) {
    const std::string_view rest = file.unread();
    const auto end = std::find_if(rest.begin(), rest.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == CarriageReturn || byte == EndOfFileByte;
    });
    // With neither byte found, end is the end of the unread bytes and the whole rest is returned.
    return rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
}

bool peekLineHasFieldEnd(const TextFile& file) {
    return peekLine(file).find(static_cast<char>(FieldEnd)) != std::string_view::npos;
}

}  // namespace invoicedesk
