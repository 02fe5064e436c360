/*
 * Builds the sqlite3 script from the shared table list in two passes, first the CREATE TABLE
 * statements and then the imports that fill those tables.
 */
#include "export/books_sql.h"

#include "export/export_tables.h"

namespace invoicedesk {

std::string booksSqlText() {
    std::string sql =
        "-- The exported books as typed tables. In this folder run:\n"
        "--   sqlite3 books.db < books.sql\n";
    for (const ExportTable* table : exportTables()) {
        sql += "CREATE TABLE " + std::string(table->sqlName) + " (";
        const char* separator = "";
        for (const ExportColumn& column : table->columns) {
            sql += separator + std::string(column.name) + " " + std::string(column.sqlType);
            separator = ", ";
        }
        // The key follows the columns as a table constraint, so it may name several: a key text of
        // "a, b" ends the statement with ", PRIMARY KEY (a, b));".
        if (!table->primaryKey.empty()) sql += ", PRIMARY KEY (" + std::string(table->primaryKey) + ")";
        sql += ");\n";
    }
    // Into an existing table .import takes the header row for data: skip it.
    for (const ExportTable* table : exportTables()) {
        sql += ".import --csv --skip 1 " + std::string(table->csvName) + " " + std::string(table->sqlName) +
               "\n";
    }
    return sql;
}

}  // namespace invoicedesk
