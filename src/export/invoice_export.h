#pragma once

#include <string_view>

#include "export/books_export.h"
#include "export/csv_writer.h"
#include "export/export_messages.h"

namespace invoicedesk {

// invoices.csv and invoice-lines.csv from the archive's bytes:
// - consecutive records with the same number and the same bytes are one
//   invoice printed in copies: one row, `copies` their count;
// - an invoice's subtotal and tax are the sums of its lines' stored amounts
//   and taxes, its shipping that of its last line, its total the stored
//   grand total, as its reprint shows them; a record without items has no
//   lines and totals of 0.00;
// - the invoice date is written as ISO 8601; one that is not a date is
//   written as stored, kept whatever the range, and warned about;
// - a damaged record (one cut off before its end mark among them) is named
//   with its place and the reason and left out;
// - numbers shared by invoices of different contents are named once each,
//   after the last row.
void writeInvoicesCsv(std::string_view archiveBytes, const ExportOptions& options, CsvWriter& invoices,
                      CsvWriter& lines, ExportMessages& messages);

}  // namespace invoicedesk
