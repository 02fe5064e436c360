#include "data/product_files.h"

#include <algorithm>

#include "data/field_reading.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/master_rewrite.h"
#include "data/product_line.h"

namespace invoicedesk {

namespace {

void appendLineWithEnd(std::string& content, std::string_view line) {
    content += line;
    content += static_cast<char>(CarriageReturn);
    content += static_cast<char>(LineFeed);
}

// The compaction of a master file: every line that is not empty, cut to the
// line capacity, each with CR LF.
std::string compactedLines(TextFile& file) {
    std::string kept;
    while (!file.atEnd()) {
        const std::string line = readLine(file);
        if (!line.empty()) appendLineWithEnd(kept, line);
    }
    return kept;
}

// The compaction applied to an entry, which holds no line end (see
// addProduct): the entry cut to the line capacity, with CR LF.
std::string compactedEntry(std::string_view entry) {
    std::string kept;
    if (!entry.empty()) appendLineWithEnd(kept, entry.substr(0, LineCapacity));
    return kept;
}

// The bytes of a master file after "CR LF, entry" has been appended to it and
// the file compacted. A file with no line the compaction keeps gets
// `firstLine` before the entry, so that the entry is never taken for the
// line a reader passes over or treats apart (the placeholder, "MISC").
std::string appendedAndCompacted(std::string kept, std::string_view firstLine, std::string_view entry) {
    if (kept.empty()) appendLineWithEnd(kept, firstLine);
    kept += compactedEntry(entry);
    return kept;
}

}  // namespace

std::string encodeProductRecord(const ProductRecord& product) {
    return product_line::encode({product.code, product.description, product.price, product.taxable});
}

std::vector<std::string> listProductCodes(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(CodeListFileName);
    std::vector<std::string> codes;
    do {
        codes.push_back(readLine(file));
    } while (!file.atEnd());
    file.close();
    return codes;
}

namespace {

// "aa2.yyy" as it will be with `code` added.
std::string codeListWith(DataFiles& files, std::string_view code) {
    TextFile& file = files.master;
    file.openRead(CodeListFileName);
    std::string kept = compactedLines(file);
    file.close();
    return appendedAndCompacted(std::move(kept), AdHocProductCode, code);
}

// "aa3.yyy" compacted, the new entry not yet added. Opened for appending
// first, as the add always did, so that a missing (2) or read-only (5) file
// fails before the question; closed with nothing appended, it stays as it is.
std::string productLinesKept(DataFiles& files) {
    TextFile& file = files.master;
    file.openAppend(ProductsFileName);
    file.close();
    file.openRead(ProductsFileName);
    std::string kept = compactedLines(file);
    file.close();
    return kept;
}

std::string productLinesWith(std::string kept, const ProductRecord& product, bool taxable) {
    ProductRecord entry = product;
    entry.taxable = taxable ? product_line::Yes : product_line::No;
    return appendedAndCompacted(std::move(kept), ProductsPlaceholder, encodeProductRecord(entry));
}

}  // namespace

void addProduct(DataFiles& files, const ProductRecord& product, const std::function<bool()>& askTaxable) {
    // Both files are read and the answer is in before either is written, so
    // that the code never stands in the list without its record while the
    // question is open.
    const std::string codeList = codeListWith(files, product.code);
    std::string kept = productLinesKept(files);
    const bool taxable = askTaxable();
    const std::string products = productLinesWith(std::move(kept), product, taxable);
    replaceThroughStaging(files, CodeListFileName, codeList);
    replaceThroughStaging(files, ProductsFileName, products);
}

std::optional<ProductLookup> findProductRecord(DataFiles& files, std::string_view code) {
    TextFile& file = files.master;
    file.openRead(ProductsFileName);
    readLine(file);  // the placeholder
    while (!file.atEnd()) {
        if (readField(file) != code) {
            file.skipLine();
            continue;
        }
        ProductLookup product;
        product.description = readField(file);
        product.unitPrice = file.readNumber();
        file.readChar();  // the PriceEnd after the price
        file.readChar();  // its FieldEnd
        product.taxable = file.readText(LineCapacity);
        file.close();
        return product;
    }
    file.close();
    return std::nullopt;
}

void deleteProductCode(DataFiles& files, std::string_view key) {
    TextFile& file = files.master;
    file.openRead(CodeListFileName);
    std::string kept;
    // The first line is the ad-hoc entry of the invoice window, which the
    // delete list never lets go; a later line with the same text must not take
    // it along, or the first real code would become the ad-hoc entry.
    bool firstLine = true;
    while (!file.atEnd()) {
        const std::string line = readLine(file);
        if (firstLine || line != key) appendLineWithEnd(kept, line);
        firstLine = false;
    }
    file.close();
    replaceThroughStaging(files, CodeListFileName, kept);
}

void deleteProductRecords(DataFiles& files, std::string_view key) {
    TextFile& file = files.master;
    file.openRead(ProductsFileName);
    readLine(file);  // whatever the placeholder was, it is written anew
    std::string kept;
    appendLineWithEnd(kept, ProductsPlaceholder);
    while (!file.atEnd()) {
        const std::string productCode = readField(file);
        const std::string rest = readLine(file);
        if (productCode == key) continue;
        appendField(kept, productCode);
        appendLineWithEnd(kept, rest);
    }
    file.close();
    replaceThroughStaging(files, ProductsFileName, kept);
}

}  // namespace invoicedesk
