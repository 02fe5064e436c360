#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/archive_reader.h"
#include "data/invoice_sums.h"
#include "data/text_file.h"

namespace invoicedesk {

// Appends the detail line of one item read by the archive reader, the
// record's invoice number already formatted: the stored numbers printed as
// formatAmount prints their values.
void appendDetailLine(std::string& out, std::string_view invoiceNumber, const ArchiveItemText& item);

// The width the unit price and the line amount are right-aligned in.
inline constexpr std::size_t DetailColumnWidth = 9;

// The pieces of the report, each written to the open printer and counted in
// `printedLines` as the page layout counts them (16-bit, wrapping).

// LF LF, eighteen blanks, double width, the company name, LF, CR LF.
void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName);

// The two ends of one account's section, appended to a buffer: the head
// (LF LF, the page break when more than 50 lines are counted, the heading,
// the column heading and hyphen rule), and after the account's `lineCount`
// detail lines the end (the solid rule and the totals line of the sums of
// all the account's records: "TAX", "SHIPPING" and "TOTAL PURCHASED", the
// subtotal).
void appendSectionHead(std::string& out, std::int16_t& printedLines, const AccountRecord& account);
void appendSectionEnd(std::string& out, std::int16_t& printedLines, int lineCount, const InvoiceSums& sums);

// The most bytes appendSectionHead appends for `account`: those of its head
// with the page break.
std::size_t sectionHeadLimit(const AccountRecord& account);

// The report's last byte: end of condensed printing.
void printReportEnd(TextFile& printer);

// More counted lines than this since the last break start a new page.
inline constexpr int LinesPerPage = 50;

}  // namespace invoicedesk
