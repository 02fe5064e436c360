#include "data/fields.h"

#include <algorithm>
#include <cstring>

#include "data/marks.h"
#include "data/numbers.h"

namespace invoicedesk {
namespace {

// The capacity with which the copied bytes are read back as text.
constexpr std::size_t FieldCapacity = 255;

constexpr unsigned char Escape = 27;
constexpr unsigned char Hyphen = 45;
constexpr unsigned char UnderlineOff = 0;
constexpr unsigned char UnderlineOn = 1;
constexpr unsigned char Blank = 32;
constexpr std::string_view Underlined = "Y";

// What readText gives on a scratch file holding `bytes`: the bytes up to the
// first CR or byte 26, at most 255 of them.
std::string firstLine(std::string_view bytes) {
    std::size_t end = 0;
    while (end < bytes.size() && end < FieldCapacity) {
        const auto byte = static_cast<unsigned char>(bytes[end]);
        if (byte == CarriageReturn || byte == EndOfFileByte) break;
        ++end;
    }
    return std::string(bytes.substr(0, end));
}

// Keeps only what firstLine can still see, however long the field runs.
void keep(std::string& copied, unsigned char byte) {
    if (copied.size() <= FieldCapacity) copied += static_cast<char>(byte);
}

// The bytes before the FieldEnd, as the scratch copy would hold them, read
// byte by byte.
std::string copiedField(TextFile& file, const std::source_location& at) {
    std::string copied;
    unsigned char byte = 0;
    do {
        byte = file.readChar(at);
        if (byte != FieldEnd) keep(copied, byte);
    } while (byte != FieldEnd && !file.atEnd(at));
    return firstLine(copied);
}

}  // namespace

std::string_view readFieldView(TextFile& file, std::string& store, std::source_location at) {
    // Where no byte 26 lies ahead and the FieldEnd is there, the loop of
    // readField reads just the bytes up to it: they are taken as they lie.
    if (file.state() == TextFile::State::Reading && !file.endOfFileByteAhead()) {
        const std::string_view rest = file.unread();
        const void* end = rest.empty() ? nullptr : std::memchr(rest.data(), FieldEnd, rest.size());
        if (end != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - rest.data());
            const std::string_view field = rest.substr(0, length);
            const std::size_t lineEnd = field.find(static_cast<char>(CarriageReturn));
            file.advance(length + 1);
            return field.substr(0, std::min({lineEnd, field.size(), FieldCapacity}));
        }
    }
    store = copiedField(file, at);
    return store;
}

std::string readField(TextFile& file, std::source_location at) {
    std::string store;
    const std::string_view field = readFieldView(file, store, at);
    return field.data() == store.data() ? store : std::string(field);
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
    std::string text = firstLine(copied);
    if (!text.empty()) text.pop_back();
    return text;
}

std::string formatDate(CalendarDate date) {
    return formatInteger(date.month) + "/" + formatInteger(date.day) + "/" + formatInteger(date.year);
}

std::string readDateText(const Clock& clock) { return formatDate(clock.today()); }

std::string ruleText(unsigned char fill, int indent, int count, std::string_view underline) {
    const std::string underlineOff{static_cast<char>(Escape), static_cast<char>(Hyphen), static_cast<char>(UnderlineOff)};
    std::string rule = underlineOff;
    rule.append(static_cast<std::size_t>(std::max(indent, 0)), static_cast<char>(Blank));
    if (underline == Underlined) {
        rule += {static_cast<char>(Escape), static_cast<char>(Hyphen), static_cast<char>(UnderlineOn)};
    }
    rule.append(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(fill));
    rule += "\r\n";
    rule += underlineOff;
    return rule;
}

void printRule(TextFile& printer, unsigned char fill, int indent, int count, std::string_view underline,
               std::source_location at) {
    printer.writeText(ruleText(fill, indent, count, underline), 0, at);
}

}  // namespace invoicedesk
