/*
 * Checks the field readers, the date text and the ruled lines sent to the printer, all against
 * exact results. The reader tests run tables: a row's bytes become a file, the reader is called
 * once for each expected field, and the remaining bytes are compared as well as the results. The
 * rule-line test looks at the bytes that reached the fixture's printer, so control codes and
 * blanks count as much as visible characters.
 */
#include "data/date_text.h"
#include "data/field_reading.h"
#include "data/rule_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/marks.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

class FieldsTest : public TempDirTest {
protected:
    // Opens a file holding `content` for reading.
    TextFile& fileWith(const std::string& content) {
        // The same name is written again for each row, so a row replaces the content of the one
        // before.
        writeFile("f.yyy", content);
        file_.openRead("f.yyy");
        return file_;
    }

    TextFile file_{fileSystem_, printer_};
};

struct FieldCase {
    const char* rule;
    std::string content;
    // Its size is also the number of calls made, so an empty string stands for a call that returns
    // an empty field.
    std::vector<std::string> fields;  // the results of successive calls
    std::string left;                 // the bytes left unread afterwards
};

TEST_F(FieldsTest, ReadFieldCutsAtFieldEnd) {
    // A mark is wrapped in std::string wherever it would otherwise be added to a bare literal,
    // since that would be pointer arithmetic and not joining. In the row that starts with byte 26,
    // the first such byte is passed over, and the reading stops before the second, which stays
    // unread.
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
        for (std::size_t i = 0; i < c.fields.size(); ++i) fields.push_back(readField(file));
        EXPECT_EQ(fields, c.fields);
        // Checked while the file is open; the string copies the bytes, so the comparison does not
        // depend on a view.
        EXPECT_EQ(std::string(file.unread()), c.left);
        file.close();
    }
}

TEST_F(FieldsTest, CopyFieldWithEndDropsTheLastCharacterOfTheFirstLine) {
    // The last row shows when both readers agree: four fields that each end in their mark and hold
    // no line end. The CrLf after the fourth mark belongs to no field and stays unread.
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
    readField(file);
    file.close();
    readDateText(clock_);
    EXPECT_FALSE(fileExists("a3.yyy"));
    EXPECT_FALSE(fileExists("a1.yyy"));
}

TEST(DateText, MonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(formatDate({1994, 3, 7}), "3/7/1994");
    EXPECT_EQ(formatDate({1999, 12, 31}), "12/31/1999");
    EXPECT_EQ(formatDate({2024, 1, 10}), "1/10/2024");
    // A fixed day makes the clock's path comparable with the direct formatting above.
    const FixedClock clock(CalendarDate{1999, 12, 31});
    EXPECT_EQ(readDateText(clock), "12/31/1999");
    const CalendarDate today = SystemClock().today();
    EXPECT_GE(today.year, 2024);
    EXPECT_TRUE(today.month >= 1 && today.month <= 12);
    EXPECT_TRUE(today.day >= 1 && today.day <= 31);
}

TEST_F(FieldsTest, PrintRuleSendsUnderlineCodesIndentFillAndLineEnd) {
    // The zero byte is added as a string of its own, because a literal converted to std::string
    // would end at it.
    const std::string off = "\x1B-" + std::string(1, '\0');
    const std::string on = "\x1B-\x01";
    struct RuleCase {
        const char* rule;
        unsigned char fill;
        int indent;
        int count;
        // Compared with a capital Y only; the last row passes a small y and expects no
        // underlining.
        const char* underline;
        std::string bytes;
    };
    // Each rule starts and ends with underlining off, and it is switched on only after the indent,
    // so the indent is never underlined. For fill '*', indent 2 and count 74 that gives off, 2
    // blanks, on, 74 asterisks, the line end and off.
    const std::vector<RuleCase> cases = {
        {"hyphens not underlined", '-', 2, 74, "N", off + "  " + std::string(74, '-') + "\r\n" + off},
        {"a solid underlined line of blanks", ' ', 4, 70, "Y",
         off + "    " + on + std::string(70, ' ') + "\r\n" + off},
        {"asterisks underlined", '*', 2, 74, "Y", off + "  " + on + std::string(74, '*') + "\r\n" + off},
        {"only Y means underlined", '-', 0, 1, "y", off + "-\r\n" + off},
    };
    TextFile printer(fileSystem_, printer_);
    printer.create("LPT1");
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // Drops what earlier rows sent, so that each comparison sees one rule only.
        printer_.clear();
        printRule(printer, c.fill, c.indent, c.count, c.underline);
        EXPECT_EQ(printer_.bytes(), c.bytes);
    }
    printer.close();
}

}  // namespace
}  // namespace invoicedesk::testing
