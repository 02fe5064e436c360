/*
 * Checks the exact bytes printRule sends for a ruled line, captured by the fixture's `printer_`.
 * Underlining is switched off first, switched on only after the indent when asked for, and
 * switched off again after the line end.
 */
#include "data/rule_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using RuleLinesTest = TempDirTest;

TEST_F(RuleLinesTest, PrintRuleSendsUnderlineCodesIndentFillAndLineEnd) {
    // The zero byte is added as a counted string, because a literal converted to std::string would
    // stop at it.
    const std::string off = "\x1B-" + std::string(1, '\0');
    const std::string on = "\x1B-\x01";
    struct RuleCase {
        const char* rule;
        unsigned char fill;
        int indent;
        int count;
        const char* underline;
        std::string bytes;
    };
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
        // Clearing before each case leaves only the bytes of that call to compare.
        printer_.clear();
        printRule(printer, c.fill, c.indent, c.count, c.underline);
        EXPECT_EQ(printer_.bytes(), c.bytes);
    }
    printer.close();
}

}  // namespace
}  // namespace invoicedesk::testing
