#include "export/csv_writer.h"

#include "export/windows1252.h"

namespace invoicedesk {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view RowEnd = "\r\n";
constexpr std::size_t PieceSize = 256 * 1024;

bool needsQuotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

CsvWriter::CsvWriter(OutputSink& sink, bool byteOrderMark) : sink_(sink) {
    held_.reserve(PieceSize + PieceSize / 4);
    if (byteOrderMark) held_ += ByteOrderMark;
}

void CsvWriter::field(std::string_view windows1252) {
    if (rowStarted_) held_ += ',';
    rowStarted_ = true;
    if (!needsQuotes(windows1252)) {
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
