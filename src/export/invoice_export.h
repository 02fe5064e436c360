#pragma once

#include "data/text_file.h"
#include "export/books_export.h"
#include "export/csv_writer.h"
#include "export/export_messages.h"

namespace invoicedesk {

// invoices.csv and invoice-lines.csv from "aa22.yyy", opened on `archive`
// and read through the archive's one reader, each record whole as the view
// reads it:
// - consecutive records with the same number and the same bytes are one
//   invoice printed in copies: one row, `copies` their count;
// - an invoice's subtotal, tax and shipping are its InvoiceSums, as its view
//   and its reprint show them, its total the stored grand total; a record
//   without items has no lines and totals of 0.00;
// - the invoice date is written as ISO 8601; one that is not a date is
//   written as stored, kept whatever the range, and warned about;
// - a damaged record (a number that is not one, a record cut off before its
//   end mark, one whose reading runs on into the next record) is named with
//   its place and the reason and left out, and the reading goes on at the
//   next line that starts a record;
// - numbers shared by invoices of different contents are named once each,
//   after the last row.
// Missing: FileFailure (2), as any other failure to read the file.
void writeInvoicesCsv(TextFile& archive, const ExportOptions& options, CsvWriter& invoices, CsvWriter& lines,
                      ExportMessages& messages);

}  // namespace invoicedesk
