#include "data/field_reading.h"

#include <algorithm>
#include <cstring>

#include "data/marks.h"

namespace invoicedesk {
namespace {

// Keeps only what fieldText can still see, however long the field runs.
void keep(std::string& copied, unsigned char byte) {
    if (copied.size() <= FieldTextCapacity) copied += static_cast<char>(byte);
}

}  // namespace

void appendField(std::string& out, std::string_view field) {
    out += field;
    out += static_cast<char>(FieldEnd);
}

// What readText gives on a scratch file holding `bytes`.
std::string_view fieldText(std::string_view bytes) {
    // Fields are a few bytes: one look at each beats a search for each stop.
    const std::size_t limit = std::min(bytes.size(), FieldTextCapacity);
    std::size_t end = 0;
    while (end < limit && static_cast<unsigned char>(bytes[end]) != CarriageReturn &&
           static_cast<unsigned char>(bytes[end]) != EndOfFileByte)
        ++end;
    return bytes.substr(0, end);
}

std::string_view readFieldView(TextFile& file, std::source_location at) {
    // One byte is taken even at the end of the file (a byte 26 then goes
    // with the field, which then holds nothing), then the bytes up to the
    // FieldEnd or the end of the file.
    if (file.atEnd(at)) {
        file.readChar(at);
        if (!file.atEnd(at)) file.readUpTo(FieldEnd, at);
        return {};
    }
    return fieldText(file.readUpTo(FieldEnd, at));
}

std::string readField(TextFile& file, std::source_location at) {
    return std::string(readFieldView(file, at));
}

std::string copyFieldWithEnd(TextFile& file, std::source_location at) {
    // The bytes up to and including the FieldEnd; the last of them is dropped
    // from the line read back.
    std::string copied;
    unsigned char byte = 0;
    do {
        byte = file.readChar(at);
        keep(copied, byte);
    } while (byte != FieldEnd && !file.atEnd(at));
    std::string text(fieldText(copied));
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace invoicedesk
