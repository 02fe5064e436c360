#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"

namespace invoicedesk {

// "aa2.yyy": one code per line, "MISC" first.
// "aa3.yyy": a placeholder line, then one product per line:
//   code FE description FE price blank FE taxable CR LF
struct ProductRecord {
    std::string code;
    std::string description;
    std::string price;    // as typed, not reformatted
    std::string taxable;  // "YES" or "NO"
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

// Appends the code to "aa2.yyy" and compacts it (empty lines dropped, every
// line with CR LF, lines cut to 255), in one atomic step; an empty file gets
// "MISC" first. Missing file: 2.
void addProductCode(DataFiles& files, std::string_view code);

// The line of one product in "aa3.yyy", without its line end, its taxable
// text as given ("YES" or "NO"): what addProductRecord adds, for a writer
// that builds the whole file at once after the placeholder line.
std::string encodeProductRecord(const ProductRecord& product);

// Appends the product to "aa3.yyy" and compacts it, in one atomic step; an
// empty file gets the placeholder first. `askTaxable` is called once the file
// is known to be there and writable; true gives "YES", false "NO".
// Missing file: 2.
void addProductRecord(DataFiles& files, const ProductRecord& product,
                      const std::function<bool()>& askTaxable);

// A new product: its code added to "aa2.yyy" and its record to "aa3.yyy" as
// the two calls above do, with `askTaxable` called after both files have been
// read and checked and before either is written. The bytes of both files are
// those of addProductCode followed by addProductRecord.
void addProduct(DataFiles& files, const ProductRecord& product, const std::function<bool()>& askTaxable);

// The first product after the placeholder line whose code equals `code`;
// none when the search reaches the end of the file. A price that is not a
// number (an empty one included): 106. Missing: 2.
std::optional<ProductLookup> lookUpProduct(DataFiles& files, std::string_view code);

// Rewrites "aa2.yyy" without the lines equal to `key` (empty lines kept). The
// first line, the ad-hoc entry, always stays.
void deleteProductCode(DataFiles& files, std::string_view key);
// Rewrites "aa3.yyy" with "QQQQ" as its first line and without the products
// whose code equals `key`.
void deleteProductRecords(DataFiles& files, std::string_view key);

}  // namespace invoicedesk
