#include "export/csv_writer.h"

#include <algorithm>
#include <array>

#include "export/windows1252.h"

namespace invoicedesk {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view RowEnd = "\r\n";
constexpr std::size_t PieceSize = 256 * 1024;

// What a byte asks of the writer: nothing, quotes around its field, or a
// conversion (bytes from 128 on).
enum ByteNeed : unsigned char { Copied, Quoted, Converted };

constexpr std::array<unsigned char, 256> ByteNeeds = [] {
    std::array<unsigned char, 256> needs{};
    for (int byte = 128; byte < 256; ++byte) needs[static_cast<std::size_t>(byte)] = Converted;
    for (char c : {',', '"', '\r', '\n'}) needs[static_cast<unsigned char>(c)] = Quoted;
    return needs;
}();

// The most any byte of the field asks.
unsigned char needsOf(std::string_view text) {
    unsigned char need = Copied;
    for (const char c : text) need = std::max(need, ByteNeeds[static_cast<unsigned char>(c)]);
    return need;
}

bool needsQuotes(std::string_view text) {
    for (const char c : text) {
        if (ByteNeeds[static_cast<unsigned char>(c)] == Quoted) return true;
    }
    return false;
}

}  // namespace

CsvWriter::CsvWriter(OutputSink& sink, bool byteOrderMark) : sink_(sink) {
    held_.reserve(PieceSize + PieceSize / 4);
    if (byteOrderMark) held_ += ByteOrderMark;
}

void CsvWriter::field(std::string_view windows1252) {
    if (rowStarted_) held_ += ',';
    rowStarted_ = true;
    const unsigned char need = needsOf(windows1252);
    if (need == Copied) {
        held_ += windows1252;
        return;
    }
    if (need == Converted && !needsQuotes(windows1252)) {
        appendUtf8(held_, windows1252);
        return;
    }
    held_ += '"';
    std::size_t start = 0;
    for (std::size_t quote = windows1252.find('"'); quote != std::string_view::npos;
         quote = windows1252.find('"', start)) {
        appendUtf8(held_, windows1252.substr(start, quote + 1 - start));
        held_ += '"';
        start = quote + 1;
    }
    appendUtf8(held_, windows1252.substr(start));
    held_ += '"';
}

void CsvWriter::plainField(std::string_view ascii) {
    if (rowStarted_) held_ += ',';
    rowStarted_ = true;
    held_ += ascii;
}

void CsvWriter::endRow() {
    held_ += RowEnd;
    rowStarted_ = false;
    if (held_.size() >= PieceSize) {
        sink_.write(held_);
        held_.clear();
    }
}

void CsvWriter::finish() {
    if (!held_.empty()) sink_.write(held_);
    held_.clear();
}

}  // namespace invoicedesk
