/*
 * Builds the code list and the product records side by side in memory, then writes them in turn
 * through files.master. Each pass of the loop appends to both texts, so the two files keep the
 * same order behind their fixed first entries. All variation comes from one local generator, whose
 * draws must keep their order for a seed to give the same bytes.
 */
#include "product_list.h"

#include <array>

#include "data/marks.h"
#include "data/product_files.h"

namespace invoicedesk::bench {

namespace {

constexpr std::string_view TaxableYes = "YES";
constexpr std::string_view TaxableNo = "NO";
constexpr int TaxablePercent = 70;
constexpr int CentsPerUnit = 100;
constexpr int HighestPriceCents = 99999;

constexpr std::array<const char*, 8> Kinds = {"Widget", "Bolt",  "Hinge",  "Bracket",
                                              "Gasket", "Valve", "Spring", "Clamp"};

void appendLine(std::string& out, std::string_view line) {
    out += line;
    out += static_cast<char>(CarriageReturn);
    out += static_cast<char>(LineFeed);
}

}  // namespace

std::string writeProductList(DataFiles& files, int count, std::uint64_t seed) {
    // A linear congruential step: the list needs variety, not quality.
    std::uint64_t state = seed * 2862933555777941757ULL + 3037000493ULL;
    // Unsigned overflow wraps, giving arithmetic modulo 2^64. The shift drops the low bits, which
    // repeat with short periods in such a generator; bound must not be zero.
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };

    std::string codes;
    std::string products;
    appendLine(codes, AdHocProductCode);
    appendLine(products, ProductsPlaceholder);
    std::string lastCode;
    for (int index = 0; index < count; ++index) {
        ProductRecord product;
        // Built by append: GCC 12 at -O3 takes "P" + to_string(n) for an
        // overlapping copy.
        product.code = "P";
        product.code += std::to_string(index);
        product.description = Kinds[next(Kinds.size())];
        product.description += " size ";
        product.description += std::to_string(next(100));
        // Adding 1 rules out a zero price: the range is 0.01 to 999.99.
        const std::uint64_t cents = next(HighestPriceCents) + 1;
        product.price = std::to_string(cents / CentsPerUnit);
        product.price += '.';
        // Both cent digits are always written: 1205 gives "12", then 5 / 10 = 0, then 5, so
        // "12.05".
        product.price += static_cast<char>('0' + cents % CentsPerUnit / 10);
        product.price += static_cast<char>('0' + cents % 10);
        product.taxable = next(100) < TaxablePercent ? TaxableYes : TaxableNo;
        appendLine(codes, product.code);
        appendLine(products, encodeProductRecord(product));
        lastCode = product.code;
    }
    for (const auto& [name, bytes] :
         {std::pair{CodeListFileName, &codes}, std::pair{ProductsFileName, &products}}) {
        files.master.create(name);
        files.master.writeText(*bytes);
        files.master.close();
    }
    // Empty when count is zero or less.
    return lastCode;
}

}  // namespace invoicedesk::bench
