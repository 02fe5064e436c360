/*
 * Turns fields into CSV bytes inside one reused buffer. Each call reserves its worst case, writes
 * through a raw pointer and then counts only the bytes it used; the sink gets the buffer when a
 * reservation no longer fits, or at the finish.
 */
#include "export/csv_writer.h"

#include <algorithm>
#include <array>

#include "export/utf8_text.h"

namespace invoicedesk {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view RowEnd = "\r\n";
constexpr std::size_t PieceSize = 256 * 1024;

// What a byte asks of the writer: nothing, quotes around its field, or a
// conversion (bytes from 128 on); a field asks what its bytes ask together.
enum ByteNeed : unsigned char { Copied = 0, Quoted = 1, Converted = 2 };

constexpr std::array<unsigned char, 256> ByteNeeds = [] {
    std::array<unsigned char, 256> needs{};
    for (int byte = 128; byte < 256; ++byte) needs[static_cast<std::size_t>(byte)] = Converted;
    for (char c : {',', '"', '\r', '\n'}) needs[static_cast<unsigned char>(c)] = Quoted;
    return needs;
}();

// The needs are combined as bits: a field with a comma and a byte from 128 on gives 1 | 2 = 3, and
// so takes the quoting branch, which converts as well.
unsigned char needsOf(std::string_view text) {
    unsigned char need = Copied;
    for (const char c : text) need |= ByteNeeds[static_cast<unsigned char>(c)];
    return need;
}

}  // namespace

CsvWriter::CsvWriter(OutputSink& sink, bool byteOrderMark) : sink_(sink), buffer_(PieceSize, '\0') {
    if (byteOrderMark) {
        ByteOrderMark.copy(room(ByteOrderMark.size()), ByteOrderMark.size());
        held_ += ByteOrderMark.size();
    }
}

// The pointer holds only until the next call, which may empty or resize the buffer. Growing comes
// after passing on, when nothing is held that would have to be kept.
char* CsvWriter::room(std::size_t bytes) {
    if (held_ + bytes > buffer_.size()) {
        passOn();
        if (bytes > buffer_.size()) buffer_.resize(bytes);
    }
    return buffer_.data() + held_;
}

void CsvWriter::passOn() {
    if (held_ > 0) sink_.write(std::string_view(buffer_.data(), held_));
    held_ = 0;
}

void CsvWriter::field(std::string_view windows1252) {
    // A separator, two quotes, and every byte doubled (a quote) or converted.
    char* const start = room(windows1252.size() * MostUtf8Bytes + 3);
    char* out = start;
    if (rowStarted_) *out++ = ',';
    // A flag, not the bytes written, marks the row as begun: an empty first field writes nothing,
    // yet the next one still needs its comma.
    rowStarted_ = true;
    const unsigned char need = needsOf(windows1252);
    if (need == Copied) {
        out = std::copy(windows1252.begin(), windows1252.end(), out);
    } else if ((need & Quoted) == 0) {
        out = writeUtf8(out, windows1252);
    } else {
        *out++ = '"';
        // Windows-1252 has one byte per character, so each can be converted alone. The text 5"
        // pipe becomes "5"" pipe".
        for (const char c : windows1252) {
            if (c == '"') *out++ = '"';
            out = writeUtf8(out, std::string_view(&c, 1));
        }
        *out++ = '"';
    }
    held_ += static_cast<std::size_t>(out - start);
}

// Nothing is checked here: a comma in the text would split the field in two, and a byte from 128
// on would go out unconverted.
void CsvWriter::plainField(std::string_view ascii) {
    char* out = room(ascii.size() + 1);
    const std::size_t separator = rowStarted_ ? 1 : 0;
    if (rowStarted_) *out++ = ',';
    rowStarted_ = true;
    std::copy(ascii.begin(), ascii.end(), out);
    held_ += separator + ascii.size();
}

void CsvWriter::endRow() {
    RowEnd.copy(room(RowEnd.size()), RowEnd.size());
    held_ += RowEnd.size();
    rowStarted_ = false;
}

// Without this call the last piece is lost, since the writer has no destructor that passes it on.
void CsvWriter::finish() { passOn(); }

}  // namespace invoicedesk
