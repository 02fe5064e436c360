/*
 * Checks how products are added, listed, looked up and deleted across two files, a list of codes
 * and a file of product lines. An add changes both and asks its callback whether the product is
 * taxable, while each delete works on one file. The first line of either file is special: lookups
 * skip the placeholder that heads the products, and deleting a code spares the first entry of the
 * list. Adding compacts the code list by dropping empty lines, whereas deleting a code keeps them.
 * The tests write whole file contents, call one operation and compare the bytes left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/product_files.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

using ProductTest = RecordsTest;

// A product line of "aa3.yyy": code FE description FE price blank FE taxable.
std::string productLine(const std::string& code, const std::string& description, const std::string& price,
                        const std::string& taxable) {
    // No line end is added, so a case can leave the last line of a file open.
    return code + Fe + description + Fe + price + " " + Fe + taxable;
}

// The price is text and is stored as typed, "12.5" and not "12.50". The last field does not settle
// what is stored as taxable; the answer of the callback given to addProduct does.
const ProductRecord Widget{"WID", "Widget", "12.5", "YES"};
const ProductRecord NewOne{"NEW", "New", "1", ""};
const auto Taxable = [] { return true; };

struct AddCase {
    const char* rule;
    std::string before;
    std::string after;
};

TEST_F(ProductTest, AddingACodeAppendsAndCompacts) {
    const std::string longLine(300, 'L');
    // The whole list is rewritten, not just extended: empty lines go, a lone CR counts as a line
    // end, each line gets CR LF, and 300 letters are cut to 255. MISC is put first only if no line
    // is left after that.
    const std::vector<AddCase> cases = {
        {"an empty list gets MISC first", "", "MISC" + CrLf + "NEW" + CrLf},
        {"a list of empty lines only gets MISC first", CrLf + CrLf, "MISC" + CrLf + "NEW" + CrLf},
        {"a last line without line end gets one", "MISC", "MISC" + CrLf + "NEW" + CrLf},
        {"the empty line of a list ending in CR LF is dropped", "MISC" + CrLf, "MISC" + CrLf + "NEW" + CrLf},
        {"every empty line is dropped", "MISC" + CrLf + CrLf + "A" + CrLf + CrLf,
         "MISC" + CrLf + "A" + CrLf + "NEW" + CrLf},
        {"a line longer than 255 loses its tail", "MISC" + CrLf + longLine,
         "MISC" + CrLf + std::string(255, 'L') + CrLf + "NEW" + CrLf},
        {"a lone CR ends a line", "MISC\rA", "MISC" + CrLf + "A" + CrLf + "NEW" + CrLf},
    };
    for (const AddCase& c : cases) {
        writeFile(CodeListFileName, c.before);
        // An add writes the product file too, so it is set back for each case.
        writeFile(ProductsFileName, "QQQQ" + CrLf);
        addProduct(files_, NewOne, Taxable);
        EXPECT_EQ(readFile(CodeListFileName), c.after) << c.rule;
    }
}

TEST_F(ProductTest, AddingAProductAppendsAndCompacts) {
    const std::string widget = productLine("WID", "Widget", "12.5", "YES") + CrLf;
    // The first line is kept whatever it says, as "anything" shows; QQQQ is written only when
    // there is no first line at all.
    const std::vector<AddCase> cases = {
        {"an empty file gets the placeholder first", "", "QQQQ" + CrLf + widget},
        {"any placeholder text is kept", "anything", "anything" + CrLf + widget},
        {"compaction drops the empty line and ends every line",
         "QQQQ" + CrLf + productLine("A", "a", "1", "NO") + CrLf,
         "QQQQ" + CrLf + productLine("A", "a", "1", "NO") + CrLf + widget},
    };
    for (const AddCase& c : cases) {
        writeFile(CodeListFileName, "MISC" + CrLf);
        writeFile(ProductsFileName, c.before);
        // Counts the calls, since the user must be asked exactly once for each add.
        int asked = 0;
        addProduct(files_, Widget, [&] {
            ++asked;
            return true;
        });
        EXPECT_EQ(readFile(ProductsFileName), c.after) << c.rule;
        EXPECT_EQ(asked, 1) << c.rule;
    }
}

TEST_F(ProductTest, TheFirstProductOfAnEmptyFileIsFound) {
    writeFile(CodeListFileName, "");
    writeFile(ProductsFileName, "");
    // Widget itself says "YES", so the "NO" read back below can only come from this answer. The
    // product is found because a placeholder was written ahead of it; as the first line of the
    // file it would be skipped.
    addProduct(files_, Widget, [] { return false; });
    EXPECT_EQ(listProductCodes(files_), (std::vector<std::string>{"MISC", "WID"}));
    const auto found = findProductRecord(files_, "WID");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->description, "Widget");
    EXPECT_EQ(found->unitPrice, 12.5);
    EXPECT_EQ(found->taxable, "NO");
}

TEST_F(ProductTest, AddingToAMissingFileFailsWithTwoBeforeAsking) {
    bool asked = false;
    // The inner lambda sets the flag and returns true in one expression, so `asked` records
    // whether the question was reached.
    EXPECT_EQ(failureCode([&] { addProduct(files_, Widget, [&] { return asked = true; }); }),
              failure_code::FileNotFound);
    EXPECT_FALSE(fileExists(CodeListFileName));
    writeFile(CodeListFileName, "MISC" + CrLf);
    // Now just the product file is missing. The code list must stay as it was, so the product file
    // has to be checked before the new code is written; otherwise the list would name a code
    // without a product.
    EXPECT_EQ(failureCode([&] { addProduct(files_, Widget, [&] { return asked = true; }); }),
              failure_code::FileNotFound);
    EXPECT_FALSE(asked);
    EXPECT_EQ(readFile(CodeListFileName), "MISC" + CrLf);
    EXPECT_FALSE(fileExists(ProductsFileName));

    writeFile(ProductsFileName, "QQQQ" + CrLf);
    fileSystem_.setAttributes(std::string(ProductsFileName), attribute::ReadOnly);
    EXPECT_EQ(failureCode([&] { addProduct(files_, Widget, [&] { return asked = true; }); }),
              failure_code::AccessDenied);
    EXPECT_FALSE(asked) << "a read-only file fails before the question";
}

TEST_F(ProductTest, TheCodeListIsReadLineByLine) {
    // A line end closes an entry and does not open another, so "MISC", "A" and a final CR LF give
    // two entries. Empty lines in the middle are listed as empty codes.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {""}},  // an empty list is one empty entry
        {"MISC" + CrLf + "A" + CrLf, {"MISC", "A"}},
        {"MISC" + CrLf + CrLf + "B", {"MISC", "", "B"}},
    };
    for (const auto& [content, codes] : cases) {
        writeFile(CodeListFileName, content);
        EXPECT_EQ(listProductCodes(files_), codes);
    }
}

TEST_F(ProductTest, LookupSkipsThePlaceholderAndTakesTheFirstMatch) {
    // The first line is a complete line for WID on purpose: it must be passed over because of its
    // place, not its form. Of the two real WID lines the earlier one wins, and its third decimal
    // is kept.
    writeFile(ProductsFileName, productLine("WID", "placeholder", "1", "NO") + CrLf +
                                    productLine("AB", "Abacus", "3.25", "NO") + CrLf +
                                    productLine("WID", "Widget", "1.999", "YES") + CrLf +
                                    productLine("WID", "Later", "9", "NO"));
    const auto found = findProductRecord(files_, "WID");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->description, "Widget");
    EXPECT_EQ(found->unitPrice, 1.999);
    EXPECT_EQ(found->taxable, "YES");
    EXPECT_FALSE(findProductRecord(files_, "wid"));
    EXPECT_FALSE(findProductRecord(files_, "ZZ"));
}

TEST_F(ProductTest, APriceThatIsNotANumberFailsWith106) {
    // An empty price is an error as well and is not read as 0.
    for (const std::string price : {"1.2.3", ""}) {
        writeFile(ProductsFileName, "QQQQ" + CrLf + productLine("WID", "Widget", price, "YES") + CrLf);
        EXPECT_EQ(failureCode([&] { findProductRecord(files_, "WID"); }), failure_code::InvalidNumericFormat)
            << "price '" << price << "'";
    }
}

TEST_F(ProductTest, DeletingACodeDropsEveryEqualLineAndKeepsEmptyOnes) {
    // One "A" is in the middle and one is the last line without a line end; both go, and the lines
    // that remain each end in CR LF.
    writeFile(CodeListFileName, "MISC" + CrLf + "A" + CrLf + CrLf + "B" + CrLf + "A");
    deleteProductCode(files_, "A");
    EXPECT_EQ(readFile(CodeListFileName), "MISC" + CrLf + CrLf + "B" + CrLf);
}

TEST_F(ProductTest, DeletingACodeEqualToTheFirstLineKeepsTheFirstLine) {
    // The first MISC stays although it equals the code; the one on the third line is dropped.
    writeFile(CodeListFileName, "MISC" + CrLf + "A" + CrLf + "MISC" + CrLf);
    deleteProductCode(files_, "MISC");
    EXPECT_EQ(readFile(CodeListFileName), "MISC" + CrLf + "A" + CrLf);
}

TEST_F(ProductTest, DeletingProductsWritesThePlaceholderFirst) {
    // Unlike an add, a delete replaces the first line with QQQQ, whatever stood there.
    writeFile(ProductsFileName, "old placeholder" + CrLf + productLine("A", "a", "1", "NO") + CrLf +
                                    productLine("B", "b", "2", "YES") + CrLf +
                                    productLine("A", "again", "3", "NO"));
    deleteProductRecords(files_, "A");
    EXPECT_EQ(readFile(ProductsFileName), "QQQQ" + CrLf + productLine("B", "b", "2", "YES") + CrLf);

    // A file with nothing to delete is still rewritten with the standard placeholder.
    writeFile(ProductsFileName, "x");
    deleteProductRecords(files_, "A");
    EXPECT_EQ(readFile(ProductsFileName), "QQQQ" + CrLf);
}

TEST_F(ProductTest, EveryChangeLeavesTheOldOrTheNewFileWhateverCallFails) {
    const FileSet codes = {{std::string(CodeListFileName), {"MISC" + CrLf + "A"}}};
    const FileSet products = {
        {std::string(ProductsFileName), {"QQQQ" + CrLf + productLine("A", "a", "1", "NO") + CrLf}}};
    // An add touches both files, so both are watched. They are judged one by one: a failure
    // between the two writes may leave one file new and the other old.
    FileSet both = codes;
    both.insert(products.begin(), products.end());
    expectOldOrNewAfterEachFailure(both, [](DataFiles& files) { addProduct(files, Widget, Taxable); });
    // The directory holds only the files of the given set, so each delete also runs with the other
    // file missing.
    expectOldOrNewAfterEachFailure(codes, [](DataFiles& files) { deleteProductCode(files, "A"); });
    expectOldOrNewAfterEachFailure(products, [](DataFiles& files) { deleteProductRecords(files, "A"); });
}

}  // namespace
}  // namespace invoicedesk::testing
