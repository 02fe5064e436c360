/*
 * Checks two readers that take one field at a time from an open file. Each table row is written to
 * a file, the reader is called once per expected field, and then both the fields and the unread
 * bytes are compared, so consuming too much or too little shows even when the text is right. One
 * reader returns the first line of a field without its mark; the other drops the last character of
 * that line, whatever it is.
 */
#include "data/field_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/date_text.h"
#include "data/marks.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

class FieldsTest : public TempDirTest {
protected:
    // Opens a file holding `content` for reading.
    TextFile& fileWith(const std::string& content) {
        writeFile("f.yyy", content);
        file_.openRead("f.yyy");
        return file_;
    }

    // One object serves all rows of a table, so each row closes it before the next opens it.
    TextFile file_{fileSystem_, printer_};
};

struct FieldCase {
    const char* rule;
    std::string content;
    std::vector<std::string> fields;  // the results of successive calls
    std::string left;                 // the bytes left unread afterwards
};

TEST_F(FieldsTest, ReadFieldCutsAtFieldEnd) {
    // The literals are split after \x1A because a hex escape swallows all hex digits that follow,
    // and C, D and E are hex digits. In the row with 300 bytes, 255 are returned and the other 45
    // are consumed along with the mark.
    const std::vector<FieldCase> cases = {
        {"a field ends at FieldEnd, which is consumed", "ABC" + std::string(1, FE) + "DEF", {"ABC"}, "DEF"},
        {"a field over a line end keeps its first line and is consumed to FieldEnd",
         "AB" + CrLf + "CD" + FE + "X",
         {"AB"},
         "X"},
        {"two FieldEnds in a row give an empty second field",
         std::string("A") + FE + FE + "B",
         {"A", ""},
         "B"},
        {"at the end of the file the field is empty", "", {"", ""}, ""},
        {"without FieldEnd the rest of the file is consumed", "AB" + CrLf + "CD", {"AB"}, ""},
        {"a line end before the next field makes that field empty",
         std::string("A") + FE + CrLf + "B" + FE + "C",
         {"A", ""},
         "C"},
        {"a byte 26 ends the reading like the end of the file",
         "AB\x1A"
         "CD" +
             std::string(1, FE),
         {"AB"},
         "\x1A"
         "CD" +
             std::string(1, FE)},
        {"a field starting at a byte 26 is empty and runs on to the next",
         "\x1A"
         "CD\x1A"
         "E",
         {""},
         "\x1A"
         "E"},
        {"a lone LF stays in the field", "A\nB" + std::string(1, FE), {"A\nB"}, ""},
        {"at most 255 bytes of a field", std::string(300, 'x') + FE + "Y", {std::string(255, 'x')}, "Y"},
        {"the mark bytes other than FieldEnd are field bytes",
         std::string(1, RM) + EM + FE,
         {std::string(1, RM) + EM},
         ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.rule);
        TextFile& file = fileWith(c.content);
        std::vector<std::string> fields;
        // The number of expected fields sets the number of calls; the row with two empty results
        // therefore also reads once more after the end was reached.
        for (std::size_t i = 0; i < c.fields.size(); ++i) fields.push_back(readField(file));
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(std::string(file.unread()), c.left);
        file.close();
    }
}

TEST_F(FieldsTest, CopyFieldWithEndDropsTheLastCharacterOfTheFirstLine) {
    // Dropping one character is right only if the mark was read. Without a mark, ABC gives AB, and
    // with a line end inside the field, AB gives A.
    const std::vector<FieldCase> cases = {
        {"the FieldEnd is dropped", "ABC" + std::string(1, FE) + "DEF", {"ABC"}, "DEF"},
        {"an empty field", std::string(1, FE) + "D", {""}, "D"},
        {"at the end of the file the last byte read is dropped", "ABC", {"AB"}, ""},
        {"on a file at its end the result is empty", "", {""}, ""},
        {"a field over a line end loses the last character of its first line",
         "AB" + CrLf + "CD" + FE + "X",
         {"A"},
         "X"},
        {"same as readField for four fields of an account",
         std::string("ACME") + FE + "1 Road" + FE + "Town" + FE + "555" + FE + CrLf,
         {"ACME", "1 Road", "Town", "555"},
         CrLf},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.rule);
        TextFile& file = fileWith(c.content);
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < c.fields.size(); ++i) fields.push_back(copyFieldWithEnd(file));
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(std::string(file.unread()), c.left);
        file.close();
    }
}

TEST_F(FieldsTest, FieldHelpersLeaveNoScratchFiles) {
    TextFile& file = fileWith(std::string("A") + FE);
    // The results do not matter here; the calls only have to run before the two names are looked
    // for.
    readField(file);
    file.close();
    readDateText(clock_);
    EXPECT_FALSE(fileExists("a3.yyy"));
    EXPECT_FALSE(fileExists("a1.yyy"));
}

}  // namespace
}  // namespace invoicedesk::testing
