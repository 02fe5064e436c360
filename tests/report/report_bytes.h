/*
 * Builds the byte strings that report tests compare with printer output, and the input files those
 * reports are made from. A section is put together from heading, detail lines and closing, with
 * the escape sequences for underlining and column positions written between the texts. The fixture
 * part produces the company setup, account entries and archive records, which tests join into
 * whole files themselves. Comparisons are byte for byte, so bare line feeds and CrLf are not
 * interchangeable.
 */
#pragma once

#include <string>
#include <string_view>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

// The sales report's bytes, written out from its printed layout, and the
// fixture files it reads.
namespace invoicedesk::testing::report_bytes {

inline const std::string DoubleWidth{"\x1b\x0e", 2};
inline const std::string UnderlineOn{"\x1b-\x01", 3};
// The explicit length keeps the final zero byte; built from a plain C string, the text would end
// before it.
inline const std::string UnderlineOff{"\x1b-\x00", 3};

// ESC $ low high, at 1/60 inch.
inline const std::string At40{"\x1b$\x28\x00", 4};
inline const std::string At85{"\x1b$\x55\x00", 4};
inline const std::string At110{"\x1b$\x6e\x00", 4};
inline const std::string At120{"\x1b$\x78\x00", 4};
inline const std::string At190{"\x1b$\xbe\x00", 4};
// The first position above 255, so the high byte is 1: 0x28 is 40, and 40 + 256 = 296.
inline const std::string At296{"\x1b$\x28\x01", 4};
inline const std::string At311{"\x1b$\x37\x01", 4};
inline const std::string At386{"\x1b$\x82\x01", 4};

inline std::string title(std::string_view company) {
    return "\n\n" + std::string(18, ' ') + DoubleWidth + std::string(company) + "\n" + CrLf;
}
inline const std::string SectionGap = "\n\n";
// Copies DoubleWidth during initialization, so it must stay below that definition.
inline const std::string PageBreak = DoubleWidth + "\n\n\n";

inline std::string heading(std::string_view name, std::string_view number) {
    // Only the name and its colon are underlined, not the number.
    return "   " + UnderlineOn + std::string(name) + ":" + UnderlineOff + "   " + std::string(number) + "\n" +
           CrLf + "    Inv Num  Quan    Code      Description           Unit Price    Total" + CrLf +
           UnderlineOff + "  " + std::string(74, '-') + CrLf + UnderlineOff;
}

// The amounts come already right-aligned in nine columns.
inline std::string detail(std::string_view invoice, std::string_view quantity, std::string_view code,
                          std::string_view description, std::string_view price9, std::string_view amount9) {
    // Columns are set by position codes, so quantity, code and description need no padding.
    return "      " + std::string(invoice) + At85 + std::string(quantity) + At110 + std::string(code) +
           At190 + std::string(description) + At311 + std::string(price9) + At386 + std::string(amount9) +
           CrLf;
}

inline std::string closing(std::string_view tax, std::string_view shipping, std::string_view purchased) {
    // The rule above the totals is 70 underlined spaces, not dashes.
    return UnderlineOff + "    " + UnderlineOn + std::string(70, ' ') + CrLf + UnderlineOff + At40 +
           "TAX - " + std::string(tax) + At120 + "SHIPPING - " + std::string(shipping) + At296 +
           "TOTAL PURCHASED - $ " + std::string(purchased) + CrLf;
}

inline std::string emptySection(std::string_view name, std::string_view number) {
    // Includes the gap before the section; heading alone does not, so a test building a section
    // with details adds SectionGap itself.
    return SectionGap + heading(name, number) + closing("0.00", "0.00", "0.00");
}

inline const std::string ReportEnd = "\x12";

// Fixture files.
inline const std::string CompanySetup =
    "Acme Tools\r\nPO Box 9\r\n1 Main St\r\nSpringfield\r\n0.05\r\nThanks";

inline std::string account(std::string_view number, std::string_view name) {
    // The two FE in a row leave an empty field after the name. No line end follows, so callers put
    // CrLf between accounts.
    return std::string(number) + CrLf + std::string(name) + FE + FE + "1 Road" + FE + "Town" + FE;
}

// Numbers are kept as text so that a test can store "1" as well as "1.00". Tests fill the members
// by position, so their order matters.
struct Item {
    std::string quantity, code, description, price, amount, tax, shipping;
};

// One archive record with its leading CR LF.
inline std::string record(std::string_view accountNumber, std::string_view invoice,
                          const std::vector<Item>& items, std::string_view grandTotal) {
    // The leading CrLf ends whatever stands before, such as the "11" placeholder. The invoice
    // number appears here and again at the end of the next line.
    std::string bytes = CrLf + RM + std::string(accountNumber) + FE + std::string(invoice) + CrLf;
    bytes += std::string("Buyer") + FE + FE + "1 Road" + FE + "Town" + FE + "3/7/1994" + FE + "3/7/1994" +
             FE + "PO1" + FE + "Net 30" + FE + "Sam" + FE + std::string(invoice) + CrLf;
    // Without items the record stops after its header lines, and grandTotal is not written at all.
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        bytes += " " + item.quantity + " " + item.code + FE + item.description + FE + item.price + " " +
                 item.amount + " " + item.tax + " " + item.shipping + " ";
        if (index + 1 < items.size()) {
            // Braces make a string of the two marks; parentheses would read the first as a repeat
            // count.
            bytes += std::string{RM, RM} + CrLf;
        } else {
            bytes += EM + std::string(grandTotal);
        }
    }
    return bytes;
}

}  // namespace invoicedesk::testing::report_bytes
