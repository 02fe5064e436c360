/*
 * Converts the books' single-byte text to UTF-8 through a table built at compile time from
 * windows1252Character. Both writers look bytes up in it: writeUtf8 fills a caller's buffer
 * without branching on the character, appendUtf8 grows a string.
 */
#include "export/utf8_text.h"

#include <array>

#include "data/windows1252.h"

namespace invoicedesk {
namespace {

// Each byte's UTF-8 bytes, worked out once at compile time.
struct Utf8Of {
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<unsigned char, 256> length{};
};

// Byte 0xE9 is U+00E9 and becomes C3 A9 (length 2); byte 0x80 is U+20AC and becomes E2 82 AC
// (length 3).
constexpr Utf8Of Utf8Table = [] {
    Utf8Of table;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = windows1252Character(static_cast<unsigned char>(byte));
        const auto index = static_cast<std::size_t>(byte);
        auto& out = table.bytes[index];
        if (c < 0x80) {
            out[0] = static_cast<char>(c);
            table.length[index] = 1;
        } else if (c < 0x800) {
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            table.length[index] = 2;
        } else {
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            table.length[index] = 3;
        }
    }
    return table;
}();
}  // namespace

char* writeUtf8(char* out, std::string_view bytes) {
    for (const char c : bytes) {
        // A plain char may be signed; without the cast, bytes from 128 up could index before the
        // table.
        const auto byte = static_cast<unsigned char>(c);
        const auto& utf8 = Utf8Table.bytes[byte];
        // Three bytes always copied, as many kept as the character takes.
        out[0] = utf8[0];
        out[1] = utf8[1];
        // Stored even for a one-byte character, so the buffer needs the full three bytes for the
        // last character too.
        out[2] = utf8[2];
        out += Utf8Table.length[byte];
    }
    return out;
}

void appendUtf8(std::string& out, std::string_view bytes) {
    // Text of the books is mostly ASCII: runs of it are copied whole.
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) continue;
        out.append(bytes.data() + start, i - start);
        out.append(Utf8Table.bytes[byte].data(), Utf8Table.length[byte]);
        // start is the first byte not yet appended; the append after the loop takes what remains
        // from there.
        start = i + 1;
    }
    out.append(bytes.data() + start, bytes.size() - start);
}

}  // namespace invoicedesk
