#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace invoicedesk {

// Where the bytes of an output file go, in pieces, in order.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Writes RFC 4180 CSV: fields separated by commas, a field holding a comma,
// a double quote, a CR or an LF quoted (its double quotes doubled), every
// row ended by CR LF. The fields are the books' Windows-1252 bytes and are
// written in UTF-8. The bytes reach the sink in large pieces, so the writer
// holds no more than one of them.
class CsvWriter {
public:
    // `byteOrderMark`: the file starts with the UTF-8 byte-order mark.
    // `sink` must outlive the writer.
    CsvWriter(OutputSink& sink, bool byteOrderMark);

    void field(std::string_view windows1252);
    // A field of ASCII that needs no quotes: a number as the export writes it.
    void plainField(std::string_view ascii);
    void endRow();
    // Passes on what is held; call once, after the last row.
    void finish();

private:
    // Room for `bytes` more at the end of what is held (what is held is
    // passed on first when the buffer has not the room).
    char* room(std::size_t bytes);
    void passOn();

    OutputSink& sink_;
    std::string buffer_;  // its first held_ bytes are what is held
    std::size_t held_ = 0;
    bool rowStarted_ = false;
};

}  // namespace invoicedesk
