#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/text_file.h"

namespace invoicedesk {

// The sums of one account's section of the sales report.
struct AccountTotals {
    double tax = 0;        // the line taxes
    double shipping = 0;   // the shipping cost, once per invoice
    double purchased = 0;  // the line amounts
};

// Detail lines written in place: room is made ahead of the bytes without
// filling it, and each line is written straight into it.
class DetailBuffer {
public:
    void clear() { size_ = 0; }
    std::string_view bytes() const { return std::string_view(data_.get(), size_); }
    std::size_t capacity() const { return capacity_; }
    // Room for `count` more bytes at the end; `advance` keeps what was written.
    char* room(std::size_t count) {
        if (capacity_ - size_ < count) grow(count);
        return data_.get() + size_;
    }
    void advance(std::size_t count) { size_ += count; }
    void append(std::string_view bytes) {
        if (bytes.empty()) return;  // no room made: nothing to copy from or to
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        advance(bytes.size());
    }

private:
    void grow(std::size_t count);
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Appends the detail line of one item read as text by the archive reader,
// the record's invoice number already formatted: the stored numbers printed
// as formatAmount prints their values.
void appendDetailLine(DetailBuffer& out, std::string_view invoiceNumber, const ArchiveItemText& item);

// The width the unit price and the line amount are right-aligned in.
inline constexpr std::size_t DetailColumnWidth = 9;

// The pieces of the report, each written to the open printer and counted in
// `printedLines` as the page layout counts them (16-bit, wrapping).

// LF LF, eighteen blanks, double width, the company name, LF, CR LF.
void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName);

// The two ends of one account's section, appended to a buffer: the head
// (LF LF, the page break when more than 50 lines are counted, the heading,
// the column heading and hyphen rule), and after the account's `lineCount`
// detail lines the end (the solid rule and the totals line).
void appendSectionHead(DetailBuffer& out, std::int16_t& printedLines, const AccountRecord& account);
void appendSectionEnd(DetailBuffer& out, std::int16_t& printedLines, int lineCount,
                      const AccountTotals& totals);

// The report's last byte: end of condensed printing.
void printReportEnd(TextFile& printer);

// More counted lines than this since the last break start a new page.
inline constexpr int LinesPerPage = 50;

}  // namespace invoicedesk
