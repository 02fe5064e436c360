#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/text_file.h"

namespace invoicedesk {

// The sums of one account's section of the sales report.
struct AccountTotals {
    double tax = 0;        // the line taxes
    double shipping = 0;   // the shipping cost, once per invoice
    double purchased = 0;  // the line amounts
};

// The detail lines and sums of one account, collected record by record in
// archive order. Adding the same records in the same order always gives the
// same bytes and the same sums, however the records were found.
class AccountLines {
public:
    // One detail line per item; the record's shipping (that of its last item)
    // counted once. A record without items adds nothing.
    void add(const ArchiveRecord& record);

    const std::string& detailBytes() const { return details_; }
    int lineCount() const { return lineCount_; }
    const AccountTotals& totals() const { return totals_; }

private:
    std::string details_;
    int lineCount_ = 0;
    AccountTotals totals_;
};

// The pieces of the report, each written to the open printer and counted in
// `printedLines` as the page layout counts them (16-bit, wrapping).

// LF LF, eighteen blanks, double width, the company name, LF, CR LF.
void printReportTitle(TextFile& printer, std::int16_t& printedLines, std::string_view companyName);

// One account: LF LF, the page break when more than 50 lines are counted, the
// heading, the column heading and hyphen rule, the detail lines, the solid
// rule and the totals line.
void printAccountSection(TextFile& printer, std::int16_t& printedLines, const AccountRecord& account,
                         const AccountLines& lines);

// The report's last byte: end of condensed printing.
void printReportEnd(TextFile& printer);

// More counted lines than this since the last break start a new page.
inline constexpr int LinesPerPage = 50;

}  // namespace invoicedesk
