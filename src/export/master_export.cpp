#include "export/master_export.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/account_file.h"
#include "data/marks.h"
#include "data/product_files.h"
#include "export/export_tables.h"

namespace invoicedesk {
namespace {

constexpr char fieldEnd = static_cast<char>(FieldEnd);
constexpr std::string_view StoredTaxable = "YES";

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
    std::string_view bytes = file.unread();
    bytes = bytes.substr(0, bytes.find(static_cast<char>(EndOfFileByte)));
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        // CR ends a line; an LF directly after it belongs to the line end.
        const std::size_t end = std::min(bytes.find(static_cast<char>(CarriageReturn)), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        std::size_t next = end < bytes.size() ? end + 1 : end;
        if (next < bytes.size() && static_cast<unsigned char>(bytes[next]) == LineFeed) ++next;
        bytes.remove_prefix(next);
        if (++lineNumber == 1 || line.empty()) continue;  // the placeholder; an empty line holds no product

        // code FE description FE price blank FE taxable
        std::array<std::string_view, 4> fields;
        std::size_t start = 0;
        std::size_t found = 0;
        for (; found < 3; ++found) {
            const std::size_t fe = line.find(fieldEnd, start);
            if (fe == std::string_view::npos) break;
            fields[found] = line.substr(start, fe - start);
            start = fe + 1;
        }
        if (found < 3) {
            messages.damage(std::string(ProductsFileName) + " line " + std::to_string(lineNumber) +
                            ": left out: the product line has " + std::to_string(found) +
                            " field ends where 3 belong");
            continue;
        }
        fields[3] = line.substr(start);
        std::string_view price = fields[2];
        if (!price.empty() && price.back() == ' ') price.remove_suffix(1);  // the blank that ends the price
        csv.field(fields[0]);
        csv.field(fields[1]);
        csv.field(price);
        csv.field(fields[3] == StoredTaxable ? "yes" : "no");
        csv.endRow();
    }
    file.close();
}

}  // namespace invoicedesk
