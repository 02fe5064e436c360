#pragma once

#include <cstdint>
#include <string_view>

#include "data/archive_file.h"
#include "data/text_file.h"

// The blocks of the printed invoice page, shared by the first print and the
// reprint of an archived invoice. Each block writes its bytes to a printer
// that is open; the two pages differ only in what their callers write around
// these blocks (the page start, the company name and PO box indents, the
// quantity of an item line, the page end).
namespace invoicedesk::invoice_page {

// The item area holds this many lines, item lines and fill together.
inline constexpr int ItemAreaLines = 25;

// Decimals of the numbers on the page.

// The three blanks before a company line: written after ESC SO they are
// double width, before it single width.
enum class IndentWidth { Single, Double };

// What the company heading shows. `poBox` is printed only when `printPoBox`;
// otherwise its line is an empty one.
struct CompanyHeading {
    std::string_view name;
    std::string_view poBox;
    bool printPoBox = false;
    std::string_view address;
    std::string_view city;
};

// ESC l 4, two line feeds, the top rule, and the four company lines (the name
// and the PO box line with the indents given; the address and city lines
// single-width indented) down to the rule under them.
void printCompanyBlock(TextFile& printer, const CompanyHeading& company, IndentWidth nameIndent,
                       IndentWidth poBoxIndent);

// "   SOLD TO:" and the buyer's lines beside the invoice number, the dates, the
// account number, the PO number and the terms of `header`.
void printBuyerBlock(TextFile& printer, const ArchiveHeader& header);

// An empty line, the rule and the underlined column heading.
void printColumnHeading(TextFile& printer);

// The columns of an item line that follow its quantity: the product code, the
// description, the unit price and the line amount, then CR LF.
void printItemColumns(TextFile& printer, std::string_view productCode, std::string_view description,
                      double unitPrice, double lineAmount);

// The four sums of the foot.
struct PageTotals {
    double subtotal = 0;
    double tax = 0;
    double shipping = 0;
    double total = 0;
};

// The foot of the page: line feeds filling the item area (counted in
// `printedLines`, one at the least even when the area is full), the blank and
// the asterisk rules, the four total lines, the rule and the comment line.
// The page end (FF) is the caller's.
void printFoot(TextFile& printer, std::int16_t& printedLines, const PageTotals& totals,
               std::string_view comment);

}  // namespace invoicedesk::invoice_page
