#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"

namespace invoicedesk {

// "aa2.yyy": one code per line, "MISC" first.
// "aa3.yyy": a placeholder line, then one product line each (its layout in
// data/product_line.h), with CR LF.
struct ProductRecord {
    std::string code;
    std::string description;
    std::string price;    // as typed, not reformatted
    std::string taxable;  // product_line::Yes or product_line::No
};

struct ProductLookup {
    std::string description;
    double unitPrice = 0;
    std::string taxable;
};

inline constexpr std::string_view AdHocProductCode = "MISC";
inline constexpr std::string_view ProductsPlaceholder = "QQQQ";

// The whole lines of "aa2.yyy" in file order (lists show the first 25), read
// until the file is at its end after a line: an empty file gives one empty
// entry. Missing: 2.
std::vector<std::string> listProductCodes(DataFiles& files);

// The line of one product in "aa3.yyy", without its line end, its taxable
// text as given: what addProduct adds, for a writer that builds the whole
// file at once after the placeholder line.
std::string encodeProductRecord(const ProductRecord& product);

// A new product, its fields holding no CR, LF or byte 26 (the entry screen
// lets none be typed). In one atomic step each, its code is appended to
// "aa2.yyy" and its line (taxable as `askTaxable` answers: true gives Yes)
// to "aa3.yyy", and each file compacted: empty lines dropped, every line with
// CR LF, lines cut to 255. A file with no line kept gets its first line
// before the entry: "MISC" and the placeholder. `askTaxable` is called after
// both files have been read and "aa3.yyy" found writable, before either is
// written. Missing file: 2.
void addProduct(DataFiles& files, const ProductRecord& product, const std::function<bool()>& askTaxable);

// The first product after the placeholder line whose code equals `code`;
// none when the search reaches the end of the file. A price that is not a
// number (an empty one included): 106. Missing: 2.
std::optional<ProductLookup> findProductRecord(DataFiles& files, std::string_view code);

// Rewrites "aa2.yyy" without the lines equal to `key` (empty lines kept). The
// first line, the ad-hoc entry, always stays.
void deleteProductCode(DataFiles& files, std::string_view key);
// Rewrites "aa3.yyy" with "QQQQ" as its first line and without the products
// whose code equals `key`.
void deleteProductRecords(DataFiles& files, std::string_view key);

}  // namespace invoicedesk
