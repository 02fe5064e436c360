#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "data/archive_file.h"
#include "invoice/invoice_context.h"

namespace invoicedesk {

// Which step of Find Invoice puts a header text into the context: the find
// itself, found or not (a number not found empties it), or the view built of
// the record found.
enum class LoadedBy { Find, View };

// One text of an archive record's header and the context field it is copied
// from by the print (to write the record) and to by Find Invoice.
struct ContextHeaderField {
    std::string ArchiveHeader::*header;
    std::string InvoiceContext::*context;
    LoadedBy loadedBy;
};

// Every text of the header: header line 1's account number and the fields of
// header line 2 (HeaderLineTwoFields). The invoice number, a number, is
// copied apart.
inline constexpr std::array<ContextHeaderField, 1 + HeaderLineTwoFields.size()> ContextHeaderFields = {{
    {&ArchiveHeader::accountNumber, &InvoiceContext::accountNumber, LoadedBy::Find},
    {&ArchiveHeader::buyerName, &InvoiceContext::buyerName, LoadedBy::Find},
    {&ArchiveHeader::buyerPoBox, &InvoiceContext::buyerPoBox, LoadedBy::Find},
    {&ArchiveHeader::buyerAddress, &InvoiceContext::buyerAddress, LoadedBy::Find},
    {&ArchiveHeader::buyerCity, &InvoiceContext::buyerCity, LoadedBy::Find},
    {&ArchiveHeader::invoiceDate, &InvoiceContext::invoiceDate, LoadedBy::View},
    {&ArchiveHeader::dateOrdered, &InvoiceContext::dateOrdered, LoadedBy::View},
    {&ArchiveHeader::poNumber, &InvoiceContext::poNumber, LoadedBy::View},
    {&ArchiveHeader::terms, &InvoiceContext::terms, LoadedBy::View},
    {&ArchiveHeader::salesman, &InvoiceContext::salesman, LoadedBy::View},
}};

// The table holds a row per field of header line 2: one added there
// without its row here leaves a row of null pointers, which the print and
// Find Invoice would follow.
static_assert(std::ranges::all_of(ContextHeaderFields, [](const ContextHeaderField& field) {
    return field.header && field.context;
}));

}  // namespace invoicedesk
