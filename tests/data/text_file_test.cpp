/*
 * Checks TextFile down to the byte: how reads split lines and numbers, which failure code a misuse
 * gives, what writes leave in a file or on the printer, and how a read starts at an offset. The
 * read rules are a table of contents and one-letter operations; runReads plays them on the file
 * and turns the results into text, so one comparison of vectors judges a case. Failures are raised
 * as exceptions, and failureCode turns them into codes to compare. The tests share one fixture
 * object, so the order of open and close calls inside a test matters.
 */
#include "data/text_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

// GoogleTest builds a new fixture for each test, so an open file never carries over from one test
// to the next; within a test, file_ keeps its state and its name between calls.
class TextFileTest : public TempDirTest {
protected:
    TextFile file_{fileSystem_, printer_};
};

// Without a format, std::to_chars writes the shortest text that reads back as the same double:
// 12.50 becomes "12.5" and 1e63 becomes "1e+63". It adds no terminating zero, so the string is cut
// at result.ptr; 32 bytes are enough, as the longest such text has 24.
std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A read case runs a list of operations on a file holding `content`:
// "c" readChar (its byte value), "t" readText (capacity 255) or "t3" (capacity
// 3), "s" skipLine (no output), "n" readNumber, "i" readInteger, "e" atEnd.
struct ReadCase {
    const char* rule;
    std::string content;
    std::vector<std::string> operations;
    std::vector<std::string> expected;
};

// Dispatches on the first letter of each operation. skipLine adds no result, so `expected` may be
// shorter than `operations`; a letter without a case adds nothing either.
std::vector<std::string> runReads(TextFile& file, const std::vector<std::string>& operations) {
    std::vector<std::string> results;
    for (const std::string& operation : operations) {
        switch (operation[0]) {
            case 'c':
                results.push_back(std::to_string(file.readChar()));
                break;
            case 't':
                // "t3" takes its capacity from the digits after the letter; a plain "t" leaves it
                // to readText's default.
                results.push_back(operation.size() > 1 ? file.readText(std::stoul(operation.substr(1)))
                                                       : file.readText());
                break;
            case 's':
                file.skipLine();
                break;
            case 'n':
                results.push_back(shortest(file.readNumber()));
                break;
            case 'i':
                results.push_back(std::to_string(file.readInteger()));
                break;
            case 'e':
                results.push_back(file.atEnd() ? "end" : "more");
                break;
        }
    }
    return results;
}

// Reading all 70 bytes would give 1e69, so the result shows whether the rest was dropped. It must
// be defined above readCases, which uses it: objects of one source file are initialised in the
// order of their definitions.
const std::string Long64 = "1" + std::string(69, '0');  // 70 bytes; the first 64 are 1e63

// Literals are split after \x1A because a hex escape takes in every hex digit that follows, so the
// C of "CD" would become part of it. In the case of the 32-byte limit, 30 zeros and "12" fill it,
// which gives 12; "345" is consumed but dropped, so the next readInteger finds 6 and not 345.
const std::vector<ReadCase> readCases = {
    {"CR LF ends a line", "AB\r\nCD", {"t", "s", "t", "e"}, {"AB", "CD", "end"}},
    {"a CR alone ends a line", "AB\rCD", {"t", "s", "t"}, {"AB", "CD"}},
    {"a lone LF does not end a line", "AB\nCD\r\nEF", {"t", "s", "t"}, {"AB\nCD", "EF"}},
    {"only one LF after the CR is skipped", "A\r\n\nB", {"s", "t"}, {"\nB"}},
    {"readText does not move past the line end", "AB\r\nCD", {"t", "t"}, {"AB", ""}},
    {"readText keeps the rest of a longer line unread", "ABCDE\r\n", {"t3", "t"}, {"ABC", "DE"}},
    {"skipLine on the last line without line end stops at the end", "AB", {"s", "e", "t"}, {"end", ""}},
    {"byte 26 ends the file for readText, skipLine and atEnd",
     "AB\x1A"
     "CD\r\nEF",
     {"t", "e", "s", "e", "t"},
     {"AB", "end", "end", ""}},
    {"readChar returns byte 26 and moves past it",
     "A\x1A"
     "B",
     {"c", "c", "e", "c", "e"},
     {"65", "26", "more", "66", "end"}},
    {"readChar at the end returns 26 and stays", "", {"c", "c", "e"}, {"26", "26", "end"}},
    {"readChar returns CR and LF like other bytes", "\r\n", {"c", "c", "e"}, {"13", "10", "end"}},
    {"line ends between numbers are skipped like blanks",
     "12.50\r\n7",
     {"n", "n", "e"},
     {"12.5", "7", "end"}},
    {"empty lines and tabs before a number are skipped", "\r\n\r\n\t 3", {"n"}, {"3"}},
    {"readNumber at the end gives 0", "", {"n"}, {"0"}},
    {"readNumber on blanks only gives 0", "  \r\n", {"n", "e"}, {"0", "end"}},
    {"readNumber leaves the byte that ends the number", "12 X", {"n", "c"}, {"12", "32"}},
    {"readNumber stops at byte 26 and does not skip it",
     "5\x1A"
     "7",
     {"n", "n", "e"},
     {"5", "0", "end"}},
    {"a number takes its plus sign and exponent", "+1.5E2 -.5", {"n", "n"}, {"150", "-0.5"}},
    {"bytes of a number past 64 are dropped", Long64 + " 5", {"n", "n"}, {"1e+63", "5"}},
    {"readInteger reads past 16 bits", "40000\r\n-40000", {"i", "i"}, {"40000", "-40000"}},
    {"bytes of an integer past 32 are dropped", std::string(30, '0') + "12345 6", {"i", "i"}, {"12", "6"}},
    {"readInteger at the end gives 0", "\r\n", {"i"}, {"0"}},
};

TEST_F(TextFileTest, ReadingFollowsTheByteRules) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.rule);
        writeFile("f.yyy", c.content);
        file_.openRead("f.yyy");
        EXPECT_EQ(runReads(file_, c.operations), c.expected);
        file_.close();
    }
}

struct BadNumberCase {
    const char* rule;
    std::string content;
    bool integer;
};

// Only some bytes end a number, such as the blank in "12 X" above; a mark byte is taken into the
// field and spoils it. The range cases lie past the limits: 2147483648 is one more than the
// largest signed 32-bit integer, and 1e999 is far above the largest double, about 1.8e308.
TEST_F(TextFileTest, ANumberFieldThatIsNotANumberFailsWith106) {
    const std::vector<BadNumberCase> cases = {
        {"a mark byte straight after the number belongs to it", "12.50\xFB", false},
        {"a FieldEnd after the number", "3\xFA", false},
        {"letters", "abc", false},
        {"two points", "1.2.3", false},
        {"a point alone", ".", false},
        {"a sign alone", "-", false},
        {"an exponent without digits", "1e", false},
        {"a value too large for a double", "1e999", false},
        {"an integer with a point", "12.5", true},
        {"an integer with an exponent", "1e3", true},
        {"an integer beyond 32 bits", "2147483648", true},
    };
    for (const BadNumberCase& c : cases) {
        SCOPED_TRACE(c.rule);
        writeFile("f.yyy", c.content + "\r\n");
        file_.openRead("f.yyy");
        // The casts to void drop the results and give both arms of the conditional one type. The
        // failed read must leave the file open, or the close below would itself fail.
        EXPECT_EQ(failureCode([&] { c.integer ? (void)file_.readInteger() : (void)file_.readNumber(); }),
                  failure_code::InvalidNumericFormat);
        file_.close();
    }
}

// Goes through the three states in turn: closed, open for input, open for output. The code tells
// which direction was missing, and a refused call leaves the state as it was, so each close that
// follows still works.
TEST_F(TextFileTest, OperationsInTheWrongStateFail) {
    writeFile("f.yyy", "X");
    EXPECT_EQ(failureCode([&] { file_.close(); }), failure_code::FileNotOpen);
    EXPECT_EQ(failureCode([&] { file_.readChar(); }), failure_code::NotOpenForInput);
    EXPECT_EQ(failureCode([&] { file_.atEnd(); }), failure_code::NotOpenForInput);
    EXPECT_EQ(failureCode([&] { file_.writeChar('A'); }), failure_code::NotOpenForOutput);

    file_.openRead("f.yyy");
    EXPECT_EQ(failureCode([&] { file_.writeText("A"); }), failure_code::NotOpenForOutput);
    EXPECT_EQ(failureCode([&] { file_.writeLineEnd(); }), failure_code::NotOpenForOutput);
    file_.close();
    EXPECT_EQ(failureCode([&] { file_.close(); }), failure_code::FileNotOpen) << "closing twice";

    file_.create("g.yyy");
    EXPECT_EQ(failureCode([&] { file_.readText(); }), failure_code::NotOpenForInput);
    EXPECT_EQ(failureCode([&] { file_.readNumber(); }), failure_code::NotOpenForInput);
    EXPECT_EQ(failureCode([&] { file_.skipLine(); }), failure_code::NotOpenForInput);
    file_.close();
}

TEST_F(TextFileTest, MissingFilesFailWith2) {
    EXPECT_EQ(failureCode([&] { file_.openRead("none.yyy"); }), failure_code::FileNotFound);
    EXPECT_EQ(failureCode([&] { file_.openAppend("none.yyy"); }), failure_code::FileNotFound);
    // erase and renameTo are given no source name; they act on the name the object holds.
    EXPECT_EQ(failureCode([&] { file_.erase(); }), failure_code::FileNotFound);
    EXPECT_EQ(failureCode([&] { file_.renameTo("other.yyy"); }), failure_code::FileNotFound);
    EXPECT_FALSE(fileExists("none.yyy"));
    // A missing folder counts as a missing file, while a plain file in a folder's place is a path
    // failure; POSIX systems tell the two apart as ENOENT and ENOTDIR.
    EXPECT_EQ(failureCode([&] { file_.openRead("nodir/f.yyy"); }), failure_code::FileNotFound);
    writeFile("plain", "");
    EXPECT_EQ(failureCode([&] { file_.openRead("plain/f.yyy"); }), failure_code::PathNotFound);
}

TEST_F(TextFileTest, WritesExactBytes) {
    file_.create("f.yyy");
    file_.writeText("AB");
    // A width pads on the left and never cuts: "12.50" in 9 gets four blanks, while "LONGER" in 3
    // is written whole.
    file_.writeText("12.50", 9);
    file_.writeText("LONGER", 3);
    file_.writeChar(250);
    file_.writeInteger(-17);
    file_.writeChar(' ');
    // The arguments are value, width and decimals: 12.5 with 1 and 2 gives "12.50", wider than
    // asked, and 1.6 with 4 and 0 rounds to 2 behind three blanks.
    file_.writeAmount(12.5, 1, 2);
    file_.writeAmount(1.6, 4, 0);
    file_.writeLineEnd();
    file_.close();
    EXPECT_EQ(readFile("f.yyy"), std::string("AB") + "    12.50" + "LONGER" + FE + "-17 12.50   2\r\n");
}

TEST_F(TextFileTest, CreateEmptiesAnExistingFileAndAppendAddsAtItsEnd) {
    writeFile("f.yyy", "OLD\r\n");
    file_.create("f.yyy");
    file_.close();
    EXPECT_EQ(readFile("f.yyy"), "");

    writeFile("f.yyy", "OLD");
    file_.openAppend("f.yyy");
    file_.writeText("NEW");
    file_.close();
    EXPECT_EQ(readFile("f.yyy"), "OLDNEW");
}

TEST_F(TextFileTest, OpeningAnOpenObjectClosesItFirst) {
    file_.create("f.yyy");
    file_.writeText("KEPT");
    // The file is still open for writing here. Unless openRead closes it first, "KEPT" might not
    // have reached the file that is read back.
    file_.openRead("f.yyy");
    EXPECT_EQ(file_.readText(), "KEPT");
    file_.create("g.yyy");
    file_.close();
    // Three opens need just one close, because each open ended the one before it.
    EXPECT_EQ(failureCode([&] { file_.close(); }), failure_code::FileNotOpen);
}

TEST_F(TextFileTest, EraseAndRename) {
    writeFile("a.yyy", "A");
    writeFile("b.yyy", "B");
    file_.openRead("a.yyy");
    file_.close();
    // A POSIX rename would silently replace b.yyy, so the refusal has to come from the program's
    // own rules, and b.yyy must keep its content.
    EXPECT_EQ(failureCode([&] { file_.renameTo("b.yyy"); }), failure_code::AccessDenied)
        << "onto an existing name";
    EXPECT_EQ(readFile("b.yyy"), "B");
    file_.renameTo("c.yyy");
    EXPECT_FALSE(fileExists("a.yyy"));
    EXPECT_EQ(readFile("c.yyy"), "A");
    // The object's name follows the rename, which is why the erase below removes c.yyy.
    EXPECT_EQ(file_.name(), "c.yyy");
    file_.erase();
    EXPECT_FALSE(fileExists("c.yyy"));
    EXPECT_EQ(failureCode([&] { file_.erase(); }), failure_code::FileNotFound);
}

TEST_F(TextFileTest, ThePrinterGetsEveryWriteAtOnceAndNoFileIsMade) {
    for (const char* name : {"LPT1", "lpt1", "Lpt1"}) {
        SCOPED_TRACE(name);
        // The printer gathers the bytes of all rounds, so it is emptied before each spelling of
        // the name.
        printer_.clear();
        file_.create(name);
        EXPECT_TRUE(file_.isPrinter());
        file_.writeText("AB", 4);
        EXPECT_EQ(printer_.bytes(), "  AB") << "before close";
        file_.writeChar(27);
        file_.writeLineEnd();
        EXPECT_EQ(printer_.bytes(), "  AB\x1B\r\n");
        file_.close();
        EXPECT_TRUE(printer_.jobOpen()) << "closing the printer does not end the job";
        EXPECT_FALSE(fileExists(name));
        EXPECT_FALSE(fileExists("a1.yyy"));
        EXPECT_EQ(failureCode([&] { file_.close(); }), failure_code::FileNotOpen);
    }
    EXPECT_FALSE(isPrinterName("LPT2"));
    EXPECT_FALSE(isPrinterName("LPT1.yyy"));
}

TEST_F(TextFileTest, FailuresCarryTheCallersPlace) {
    // The offset must lead to the openRead call two lines down; a line put in between would break
    // the test. The expected place is that call, not the spot inside TextFile where the failure is
    // thrown.
    const int line = __LINE__ + 2;
    try {
        file_.openRead("none.yyy");
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.place().line, line);
        EXPECT_EQ(failure.fileName(), "none.yyy");
        char expected[64];
        // The line is printed as at least four hex digits, so 259 would show as 0103.
        std::snprintf(expected, sizeof expected, "Runtime error 2 at %04X:%04X.", failure.place().module,
                      line);
        EXPECT_EQ(failure.boxText(), expected);
    }
}

// Opened at a byte offset, the readers begin there and stop at the first
// byte 26 after it, whatever the piece size; a failed seek is a FileFailure.
TEST_F(TextFileTest, OpeningAtAnOffsetReadsFromThere) {
    // The bytes lie at A 0, B 1, CR 2, C 3, D 4, CR 5, E 6, F 7, byte 26 at 8, G 9, H 10. Offset 9
    // starts behind the end mark and so reads "GH"; offset 40 is past the 11 bytes, opens all the
    // same and has no lines.
    writeFile("x.yyy", "AB\rCD\rEF\x1AGH");
    struct Case {
        std::size_t offset;
        std::vector<std::string> expected;  // the lines until atEnd
    };
    const Case cases[] = {{3, {"CD", "EF"}}, {6, {"EF"}}, {9, {"GH"}}, {40, {}}};
    // With a piece of one byte, every line crosses from one piece to the next.
    for (const std::size_t piece : {std::size_t{1}, TextFile::DefaultPieceSize}) {
        for (const Case& c : cases) {
            file_.setPieceSize(piece);
            file_.openReadAt("x.yyy", c.offset);
            EXPECT_EQ(file_.position(), c.offset);
            std::vector<std::string> texts;
            // The limit of five lines ends the loop even if atEnd never becomes true.
            for (int line = 0; line < 5 && !file_.atEnd(); ++line) {
                texts.push_back(file_.readText());
                file_.skipLine();
            }
            EXPECT_EQ(texts, c.expected) << "offset " << c.offset << ", piece " << piece;
            file_.close();
        }
    }
    FaultyFileSystem faulty(fileSystem_);
    TextFile failing(faulty, printer_);
    faulty.failAt(FaultyFileSystem::Operation::Seek, 1, EIO);
    EXPECT_THROW(failing.openReadAt("x.yyy", 3), FileFailure);
    // Shows that the injected fault was reached, so the exception did not come from something
    // else.
    EXPECT_TRUE(faulty.failed());
    EXPECT_EQ(failing.state(), TextFile::State::Closed);
}

}  // namespace
}  // namespace invoicedesk::testing
