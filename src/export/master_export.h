#pragma once

#include "data/data_files.h"
#include "export/csv_writer.h"
#include "export/export_messages.h"

namespace invoicedesk {

// accounts.csv: a header row, then every account of "dbase.yyy" in file
// order, as the sales report reads them (number, name, PO box, address, city).
// Missing file: FileFailure 2.
void writeAccountsCsv(DataFiles& books, CsvWriter& csv);

// products.csv: a header row, then every product line of "aa3.yyy" after the
// placeholder, in file order: code, description, the unit price as stored
// (1.999 stays 1.999) and taxable, "yes" only where the stored flag is
// exactly "YES". A non-empty line without its three field ends is damaged:
// named and left out. Missing file: FileFailure 2.
void writeProductsCsv(DataFiles& books, CsvWriter& csv, ExportMessages& messages);

}  // namespace invoicedesk
