/*
 * Describes the exported tables as constants: each accessor returns one static table whose columns
 * view an array above it. writeHeader turns those columns into a CSV header row, and exportTables
 * gathers the same tables by pointer, valid for the whole run.
 */
#include "export/export_tables.h"

#include "export/books_export.h"

namespace invoicedesk {
namespace {

// InvoiceRows writes its fields by position in this order, so a column moved here alone would put
// values under the wrong names.
constexpr ExportColumn InvoiceColumns[] = {
    {"record", "INTEGER"},
    {"number", "INTEGER"},
    {"invoice_date", "TEXT"},
    {"account_number", "TEXT"},
    {"buyer_name", "TEXT"},
    {"po_box", "TEXT"},
    {"address", "TEXT"},
    {"city", "TEXT"},
    {"po_number", "TEXT"},
    {"terms", "TEXT"},
    {"salesman", "TEXT"},
    {"date_ordered", "TEXT"},
    {"date_ordered_iso", "TEXT"},
    {"subtotal", "REAL"},
    {"tax", "REAL"},
    {"shipping", "REAL"},
    {"total", "REAL"},
    {"copies", "INTEGER"},
};

constexpr ExportColumn InvoiceLineColumns[] = {
    {"record", "INTEGER"},   {"invoice_number", "INTEGER"}, {"line", "INTEGER"},  {"product_code", "TEXT"},
    {"description", "TEXT"}, {"unit_price", "REAL"},        {"quantity", "REAL"}, {"amount", "REAL"},
    {"line_tax", "REAL"},
};

constexpr ExportColumn AccountColumns[] = {
    {"account_number", "TEXT"}, {"name", "TEXT"}, {"po_box", "TEXT"}, {"address", "TEXT"}, {"city", "TEXT"},
};

constexpr ExportColumn ProductColumns[] = {
    {"code", "TEXT"},
    {"description", "TEXT"},
    {"unit_price", "REAL"},
    {"taxable", "TEXT"},
};

}  // namespace

const ExportTable& invoicesTable() {
    // Invoice numbers may repeat, so the key is the record's place in the archive, the first one's
    // for copies: identical records 5 and 6 give one row with record 5 and copies 2.
    static constexpr ExportTable table{InvoicesCsvName, "invoices", InvoiceColumns, "record"};
    return table;
}

const ExportTable& invoiceLinesTable() {
    // Lines count from 1 again in each record, so neither column is a key alone.
    static constexpr ExportTable table{InvoiceLinesCsvName, "invoice_lines", InvoiceLineColumns,
                                       "record, line"};
    return table;
}

const ExportTable& accountsTable() {
    static constexpr ExportTable table{AccountsCsvName, "accounts", AccountColumns, ""};
    return table;
}

const ExportTable& productsTable() {
    static constexpr ExportTable table{ProductsCsvName, "products", ProductColumns, ""};
    return table;
}

std::array<const ExportTable*, 4> exportTables() {
    return {&invoicesTable(), &invoiceLinesTable(), &accountsTable(), &productsTable()};
}

void writeHeader(CsvWriter& csv, const ExportTable& table) {
    for (const ExportColumn& column : table.columns) csv.field(column.name);
    csv.endRow();
}

}  // namespace invoicedesk
