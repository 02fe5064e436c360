#pragma once

#include <string>
#include <utility>
#include <vector>

#include "invoice/invoice_context.h"
#include "support/temp_dir.h"

// The printed invoice page and its archive record written out from the page
// layout, for the standard invoice of the printing tests: company ACME SUPPLY,
// buyer BOB'S BIKES, invoice 42 (the counter held 41), shipping 4.00.
namespace invoicedesk::testing::invoice_layout {

inline const std::string SO = "\x1b\x0e";
inline const std::string UnderlineOn = "\x1b-\x01";
inline const std::string UnderlineOff{"\x1b-\0", 3};

// ESC $ with the two position bytes as the layout table gives them.
inline std::string at(unsigned char low, unsigned char high) {
    return std::string{'\x1b', '$', static_cast<char>(low), static_cast<char>(high)};
}

inline std::string rule(char fill) {
    return UnderlineOff + "  " + UnderlineOn + std::string(74, fill) + "\r\n" + UnderlineOff;
}

inline const std::string Comment = "Thank you for your business";

inline std::vector<std::pair<std::string, std::string>> standardFiles() {
    return {
        {"aa1.yyy", "ACME SUPPLY\r\nPO Box 12\r\n1 Main St\r\nSpringfield IL\r\n0.0825\r\n" + Comment},
        {"aa21.yyy", std::string("BOLT") + FE + "Hex bolt" + FE + "10.00 1 10.00 0.83\r\n" + "MISC" + FE +
                         "Labour" + FE + "5.50 1 5.50 0.00\r\n"},
        {"aa22.yyy", "11"},
        {"aa23.yyy", "41\r\n"},
    };
}

inline const std::string StoredBolt = std::string("BOLT") + FE + "Hex bolt" + FE + "10.00 1 10.00 0.83\r\n";
inline const std::string StoredLabour = std::string("MISC") + FE + "Labour" + FE + "5.50 1 5.50 0.00\r\n";

inline void fillStandardInvoice(InvoiceContext& invoice) {
    invoice.accountNumber = "A100";
    invoice.buyerName = "BOB'S BIKES";
    invoice.buyerPoBox = "PO Box 7";
    invoice.buyerAddress = "9 Elm Rd";
    invoice.buyerCity = "Dayton OH";
    invoice.companyName = "ACME SUPPLY";
    invoice.companyPoBox = "PO Box 12";
    invoice.companyAddress = "1 Main St";
    invoice.companyCity = "Springfield IL";
    invoice.taxRate = 0.0825;
    invoice.invoiceComment = Comment;
    invoice.invoiceNumber = 42;
    invoice.invoiceNumberText = "42";
    invoice.poNumber = "PO-55";
    invoice.terms = "Net 30";
    invoice.dateOrdered = "3/1/1994";
    invoice.invoiceDate = "3/7/1994";
    invoice.salesman = "SAM";
    invoice.shipping = 4;
    invoice.shippingText = "4.00";
}

// The company block; `poBoxLine` is its second line, CR LF included.
inline std::string companyBlock(const std::string& poBoxLine, const std::string& address = "1 Main St") {
    return "\x1bl\x04" + std::string("\n\n") + rule(' ') + "\n" + "   " + SO + "ACME SUPPLY\r\n" + poBoxLine +
           "   " + SO + address + "\r\n" + "   " + SO + "Springfield IL\n\n" + rule(' ') + "\n";
}
inline const std::string CompanyPoBoxLine = SO + "   PO Box 12\r\n";

// The buyer and header block and the column heading; the two lines that
// depend on the buyer's name and PO box are given whole.
inline std::string buyerBlock(const std::string& nameLine, const std::string& dateOrderedLine) {
    return "   SOLD TO:\r\n" + at(52, 1) + "INVOICE NO:  42\r\n" + nameLine + dateOrderedLine +
           "       9 Elm Rd" + at(52, 1) + "ACCOUNT NO:  A100\r\n" + "       Dayton OH" + at(52, 1) +
           " PO NUMBER:  PO-55\r\n" + at(52, 1) + "     TERMS:  Net 30\r\n" + "\n" + rule(' ') + "   " +
           UnderlineOn + "QUANITY     CODE         PRODUCT  DESCRIPTION        UNIT PRICE    TOTAL" +
           UnderlineOff + "\r\n";
}
inline const std::string NameLine = "       BOB'S BIKES" + at(40, 1) + "INVOICE DATE:  3/7/1994\r\n";
inline const std::string DateOrderedLine = "       PO Box 7" + at(40, 1) + "DATE ORDERED:  3/1/1994\r\n";

inline const std::string BoltLine = "      1" + at(80, 0) + "BOLT" + at(180, 0) + "Hex bolt" + at(95, 1) +
                                    "10.00" + at(145, 1) + "    10.00\r\n";
inline const std::string LabourLine = "      1" + at(80, 0) + "MISC" + at(180, 0) + "Labour" + at(95, 1) +
                                      " 5.50" + at(145, 1) + "     5.50\r\n";

// The foot from the two rules to the form feed; the amounts as printed in
// their width of 9.
inline std::string foot(const std::string& subtotal, const std::string& tax, const std::string& shipping,
                        const std::string& total) {
    return rule(' ') + rule('*') + "\r\n" + at(55, 1) + "SUBTOTAL    $ " + subtotal + "\r\n" + at(55, 1) +
           "TAX         $ " + tax + "\r\n" + at(55, 1) + UnderlineOn + "SHIPPING    $ " + shipping +
           UnderlineOff + "\r\n" + at(55, 1) + "TOTAL       $ " + total + "\r\n" + "\r\n" + rule(' ') + "\n" +
           std::string(17, ' ') + Comment + "\r\n" + "\f";
}

// One archive record: the leading CR LF, header line 1 of account A100 and
// invoice 42, header line 2 (CR LF included) and the item lines.
inline std::string record(const std::string& headerLine2, const std::string& items) {
    return "\r\n" + std::string(1, RM) + "A100" + FE + "42\r\n" + headerLine2 + items;
}
inline const std::string HeaderLine2 = std::string("BOB'S BIKES") + FE + "PO Box 7" + FE + "9 Elm Rd" + FE +
                                       "Dayton OH" + FE + "3/7/1994" + FE + "3/1/1994" + FE + "PO-55" + FE +
                                       "Net 30" + FE + "SAM" + FE + "42\r\n";
inline const std::string ArchivedBolt =
    std::string(" 1 BOLT") + FE + "Hex bolt" + FE + "10.00 10.00 0.83 4.00 ";
inline const std::string ArchivedLabour =
    std::string(" 1 MISC") + FE + "Labour" + FE + "5.50 5.50 0.00 4.00 ";

}  // namespace invoicedesk::testing::invoice_layout
