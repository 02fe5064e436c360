/*
 * Turns the books' accounts and products into CSV rows under a header row per table. Accounts
 * arrive already parsed and are copied field by field; product lines are read one at a time
 * through the shared books.master object, split, and checked before their first field goes out. A
 * product line short of field ends becomes a damage message instead of a row.
 */
#include "export/master_export.h"

#include <string>

#include "data/account_file.h"
#include "data/line_reading.h"
#include "data/product_files.h"
#include "data/product_line.h"
#include "export/export_tables.h"

namespace invoicedesk {
namespace {

bool isEmpty(const AccountRecord& account) {
    return account.accountNumber.empty() && account.accountName.empty() && account.accountPoBox.empty() &&
           account.accountAddress.empty() && account.accountCity.empty();
}

}  // namespace

void writeAccountsCsv(DataFiles& books, CsvWriter& csv) {
    writeHeader(csv, accountsTable());
    for (const AccountRecord& account : readAccounts(books)) {
        // An empty file reads as one account with nothing in it: no account.
        if (isEmpty(account)) continue;
        // These have to stand in the column order of accountsTable(), since a row carries no
        // names.
        for (const std::string* field : {&account.accountNumber, &account.accountName, &account.accountPoBox,
                                         &account.accountAddress, &account.accountCity}) {
            csv.field(*field);
        }
        csv.endRow();
    }
}

void writeProductsCsv(DataFiles& books, CsvWriter& csv, ExportMessages& messages) {
    writeHeader(csv, productsTable());
    TextFile& file = books.master;
    file.openRead(ProductsFileName);
    std::size_t lineNumber = 0;
    while (!file.atEnd()) {
        const std::string_view line = peekLine(file);
        // Skipped before any test, so that each continue below has already moved on to the next
        // line.
        file.skipLine();
        // The count runs before either test and includes empty lines, so a damage message names
        // the line's place in the file, counted from 1.
        if (++lineNumber == 1 || line.empty()) continue;  // the placeholder; an empty line holds no product

        const product_line::Split product = product_line::split(line);
        if (product.fieldEndsFound < product_line::FieldEnds) {
            messages.damage(std::string(ProductsFileName) + " line " + std::to_string(lineNumber) +
                            ": left out: the product line has " + std::to_string(product.fieldEndsFound) +
                            " field ends where " + std::to_string(product_line::FieldEnds) + " belong");
            continue;
        }
        csv.field(product.fields[product_line::Code]);
        csv.field(product.fields[product_line::Description]);
        csv.field(product.fields[product_line::Price]);
        csv.field(product.fields[product_line::Taxable] == product_line::Yes ? "yes" : "no");
        csv.endRow();
    }
    file.close();
}

}  // namespace invoicedesk
