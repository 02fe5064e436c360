#pragma once

#include <array>
#include <span>
#include <string_view>

#include "export/csv_writer.h"

namespace invoicedesk {

// One column of an exported table: its name in the CSV header and its type
// in the typed database books.sql makes.
struct ExportColumn {
    std::string_view name;
    std::string_view sqlType;  // INTEGER, REAL or TEXT
};

// One exported table: its CSV file, its table in books.sql, its columns in
// order and its key ("" where the books guarantee none: account numbers and
// product codes may repeat).
struct ExportTable {
    std::string_view csvName;
    std::string_view sqlName;
    std::span<const ExportColumn> columns;
    std::string_view primaryKey;
};

const ExportTable& invoicesTable();
const ExportTable& invoiceLinesTable();
const ExportTable& accountsTable();
const ExportTable& productsTable();

// The four, in the order books.sql makes them.
std::array<const ExportTable*, 4> exportTables();

// The header row of `table`.
void writeHeader(CsvWriter& csv, const ExportTable& table);

}  // namespace invoicedesk
