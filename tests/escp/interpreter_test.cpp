/*
 * Feeds short ESC/P streams to interpret and checks the page model it returns: which bytes were
 * placed, on which page and line, how far across, and in what width, style and character table.
 * Distances across are read through x60() in sixtieths of an inch, while widths are in 1/360 inch
 * and y in 1/216 inch. Later tests cover the glyphs of the character tables, the page limit and a
 * stream long enough to overflow a running position.
 */
#include "escp/interpreter.h"

#include <gtest/gtest.h>

#include <string>

namespace invoicedesk::escp {
namespace {

using namespace std::string_literals;

// nth counts matches from 0 and is decremented only when the byte matches, since && stops before
// nth-- otherwise. The result is nullptr when there are too few matches. The pointer goes into
// model.chars, so the model has to outlive it.
const PlacedChar* find(const PageModel& model, unsigned char byte, int nth = 0) {
    for (const PlacedChar& c : model.chars) {
        if (c.byte == byte && nth-- == 0) return &c;
    }
    return nullptr;
}

TEST(EscpInterpreter, PlainTextAtTenCharactersAndSixLinesPerInch) {
    const PageModel model = interpret("AB\r\nC");
    ASSERT_EQ(model.chars.size(), 3u);
    EXPECT_EQ(model.chars[0].x60(), 0);
    EXPECT_EQ(model.chars[1].x60(), 6);
    EXPECT_EQ(model.chars[2].line(), 1);
    EXPECT_EQ(model.chars[2].x60(), 0);
    EXPECT_EQ(model.pageCount, 1);
    // 3060 / 360 is 8.5 inches, and 66 lines of 36/216 inch make 2376, or 11 inches.
    EXPECT_EQ(model.pageWidth, 3060);
    EXPECT_EQ(model.pageHeight, 66 * 36);
}

TEST(EscpInterpreter, LeftMarginCountsColumnsAndDropsTheLineSoFar) {
    // The two x stand before ESC l on the same line and must vanish from the model, which leaves A
    // and B. The literal is split after \x04 because the A would be taken as another hex digit.
    const PageModel model = interpret(
        "xx\x1bl\x04"
        "A\nB");
    ASSERT_EQ(model.chars.size(), 2u);
    EXPECT_EQ(model.chars[0].byte, 'A');
    EXPECT_EQ(model.chars[0].x60(), 24);  // four columns of 6/60 inch
    // LF returns to the margin as well.
    EXPECT_EQ(model.chars[1].x60(), 24);
    EXPECT_EQ(model.chars[1].line(), 1);
}

TEST(EscpInterpreter, DoubleWidthLastsUntilTheLineEnds) {
    // ESC SO and a bare SO both turn double width on. CR LF ends it before C, and \x14 ends it in
    // the middle of the line before E.
    const PageModel model = interpret(
        "\x1b\x0e"
        "A B\r\nC\x0e"
        "D\x14"
        "E");
    const PlacedChar* a = find(model, 'A');
    const PlacedChar* b = find(model, 'B');
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->doubleWidth);
    EXPECT_EQ(a->width, 72);
    EXPECT_EQ(b->x60(), 24);  // the blank is double width too
    EXPECT_FALSE(find(model, 'C')->doubleWidth);
    EXPECT_TRUE(find(model, 'D')->doubleWidth);
    EXPECT_FALSE(find(model, 'E')->doubleWidth);
}

TEST(EscpInterpreter, AbsolutePositionIsFromTheMarginAndIgnoredPastTheRightMargin) {
    const PageModel model = interpret(
        "\x1bl\x04\x1b$\x34\x01"
        "I\x1b$\xff\x7f"
        "J");
    const PlacedChar* i = find(model, 'I');
    const PlacedChar* j = find(model, 'J');
    ASSERT_TRUE(i && j);
    EXPECT_EQ(i->x60(), 24 + 308);
    EXPECT_EQ(j->x60(), 24 + 308 + 6);
}

TEST(EscpInterpreter, UnderlineCoversBlanksButNotAJumpedGap) {
    // The s suffix keeps the whole literal; without it the string would end at its first zero
    // byte.
    const PageModel model = interpret(
        "\x1b-\x01"
        "A B\x1b$\x64\x00"
        "C\x1b-\x00"
        "D"s);
    int underlined = 0;
    for (const PlacedChar& c : model.chars) underlined += c.underlined ? 1 : 0;
    EXPECT_EQ(underlined, 4);  // A, blank, B, C: the gap before C holds no cells
    EXPECT_FALSE(find(model, 'D')->underlined);
}

TEST(EscpInterpreter, FormFeedStartsAPageWithoutAnEmptyOneAtTheEnd) {
    EXPECT_EQ(interpret("A\x0c").pageCount, 1);
    EXPECT_EQ(interpret("A\x0c\r\n").pageCount, 1);
    const PageModel model = interpret(
        "A\x0c"
        "B");
    EXPECT_EQ(model.pageCount, 2);
    EXPECT_EQ(find(model, 'B')->page, 1);
    EXPECT_EQ(find(model, 'B')->line(), 0);
}

TEST(EscpInterpreter, PageLengthInInchesOrLinesSetsTopOfFormHere) {
    std::string stream =
        "\x1b"
        "C"s +
        '\0' + "\x0b";  // 11 inches
    stream += std::string(70, '\n') + "X";
    const PageModel inches = interpret(stream);
    EXPECT_EQ(find(inches, 'X')->page, 1);
    EXPECT_EQ(find(inches, 'X')->line(), 4);

    const PageModel lines = interpret(
        "\x1b"
        "C\x0a" +
        std::string(12, '\n') + "Y");
    EXPECT_EQ(find(lines, 'Y')->page, 1);
    EXPECT_EQ(find(lines, 'Y')->line(), 2);
}

TEST(EscpInterpreter, CarriageReturnOverprintsFromTheMargin) {
    const PageModel model = interpret("AB\rC");
    EXPECT_EQ(find(model, 'C')->x60(), 0);
    EXPECT_EQ(find(model, 'C')->line(), 0);
}

TEST(EscpInterpreter, PitchCodesChangeTheCellWidth) {
    // Widths follow from 360 units to the inch: 12 characters per inch give 30 and 10 give 36. SI
    // condenses to 21, and DC2 takes that back.
    const PageModel model = interpret(
        "\x1bM"
        "A\x1bP"
        "B\x0f"
        "C\x12"
        "D");
    EXPECT_EQ(find(model, 'A')->width, 30);
    EXPECT_EQ(find(model, 'B')->width, 36);
    EXPECT_EQ(find(model, 'C')->width, 21);
    EXPECT_EQ(find(model, 'D')->width, 36);
}

TEST(EscpInterpreter, UnknownCodesArePassedOverAndCounted) {
    // ESC * announces 2 columns (0x02 + 256 * 0x00) in mode 0, so two data bytes are consumed and
    // C prints again.
    const PageModel model = interpret(
        "\x1b~A\x1b"
        "E"
        "B\x1b*\x00\x02\x00\xff\xff"
        "C"s);
    EXPECT_EQ(model.unknownCodes, 1u);
    EXPECT_EQ(model.lineText(0, 0), "ABC");  // ESC ~ took no argument; ESC E is known
}

TEST(EscpInterpreter, TabsAndBackspace) {
    // The tab moves to column 8, at 8 * 6 = 48. B ends at 54, and the backspace steps back over
    // it, so C overprints B.
    const PageModel model = interpret("A\tB\bC");
    EXPECT_EQ(find(model, 'B')->x60(), 48);
    EXPECT_EQ(find(model, 'C')->x60(), 48);
}

TEST(EscpInterpreter, HighBytesAreTextOfThePowerOnTableUntilEscTSelectsAnother) {
    // ESC t 0 selects the italic table once more just before ESC @, so that the reset has
    // something to undo.
    const PageModel model = interpret("\xe9\x1bt\x00\xe9\x1bt1\xe9\x1bt\x00\x1b@\xe9"s);
    ASSERT_EQ(model.chars.size(), 4u);
    for (const PlacedChar& c : model.chars) EXPECT_EQ(c.byte, 0xe9);
    EXPECT_EQ(model.chars[0].table, CharacterTable::Pc437);
    EXPECT_EQ(model.chars[1].table, CharacterTable::Italic);
    EXPECT_EQ(model.chars[2].table, CharacterTable::Pc437);  // ESC t '1' as well as 1
    EXPECT_EQ(model.chars[3].table, CharacterTable::Pc437);  // ESC @ restores the power-on table

    // The power-on table is the one passed in, so ESC @ goes back to it and not to PC 437.
    const PageModel windows = interpret("\xe9\x1b@\xe9", CharacterTable::Windows1252);
    ASSERT_EQ(windows.chars.size(), 2u);
    EXPECT_EQ(windows.chars[1].table, CharacterTable::Windows1252);
    EXPECT_EQ(windows.unknownCodes, 0u);
}

TEST(EscpInterpreter, InTheItalicTableBytes128To159AreControlCodes) {
    // 0x8D is CR and 0x8A LF, as 13 and 10 are; in the graphics table they print.
    const PageModel italic = interpret(
        "AB\x8d"
        "C\x8a"
        "D",
        CharacterTable::Italic);
    // The CR byte sends C back onto A's cell, where lineText shows the later character.
    EXPECT_EQ(italic.lineText(0, 0), "CB");
    EXPECT_EQ(italic.lineText(0, 1), "D");
    EXPECT_EQ(interpret("AB\x8d"
                        "C")
                  .chars.size(),
              4u);
}

TEST(EscpCharacterTable, GlyphsAreThoseOfTheTable) {
    struct Case {
        CharacterTable table;
        unsigned char byte;
        char32_t character;
        bool italic;
    };
    const Case cases[] = {
        {CharacterTable::Pc437, 'A', U'A', false},
        {CharacterTable::Italic, 'A', U'A', false},
        {CharacterTable::Pc437, 0x82, U'\u00E9', false},  // e acute in PC 437
        {CharacterTable::Pc437, 0xE9, U'\u0398', false},  // Windows-1252's e acute is a theta there
        {CharacterTable::Pc437, 0xC4, U'\u2500', false},
        {CharacterTable::Windows1252, 0xE9, U'\u00E9', false},
        {CharacterTable::Windows1252, 0x80, U'\u20AC', false},
        {CharacterTable::Windows1252, 0x81, U'\uFFFD', false},  // unassigned
        {CharacterTable::Italic, 0xE9, U'i', true},             // 0xE9 is an italic 0x69
    };
    for (const Case& c : cases) {
        const Glyph glyph = glyphOf(c.table, c.byte);
        EXPECT_EQ(glyph.character, c.character) << int(c.byte);
        EXPECT_EQ(glyph.italic, c.italic) << int(c.byte);
    }
    EXPECT_EQ(characterTableNamed("pc437"), CharacterTable::Pc437);
    EXPECT_EQ(characterTableNamed("italic"), CharacterTable::Italic);
    EXPECT_EQ(characterTableNamed("1252"), CharacterTable::Windows1252);
    EXPECT_EQ(characterTableNamed("cp437"), std::nullopt);
}

// A stream from anywhere is cut where it would begin a page past the limit,
// whether a form feed or line feeds past the page's end begin it.
TEST(EscpInterpreter, PageLimitCutsTheStreamWhereThePageAfterTheLastWouldBegin) {
    struct Case {
        const char* name;
        std::string stream;
        int maxPages;
        int pages;
        std::string printed;
        bool cut;
    };
    // ESC C 1 makes pages of one line, and ESC Q 1 puts the right margin at column 1, so A, B and
    // C would each take a page of their own and C is cut. A form feed at the end of the last
    // allowed page counts as a cut, although without a limit it would add no page.
    const Case cases[] = {
        {"form feeds past the limit", "A\fB\fC\fD", 2, 2, "AB", true},
        {"no limit", "A\fB\fC\fD", 0, 4, "ABCD", false},
        {"within the limit", "A\fB", 2, 2, "AB", false},
        {"a form feed ending the last page", "A\fB\f", 2, 2, "AB", true},
        {"line feeds past one-line pages",
         "\x1b"
         "C\x01"
         "A\nB\nC",
         2, 2, "AB", true},
        {"wrapping past the last line",
         "\x1b"
         "C\x01\x1bQ\x01"
         "ABC",
         2, 2, "AB", true},
    };
    for (const Case& c : cases) {
        const PageModel model = interpret(c.stream, InterpretLimits{c.maxPages});
        std::string printed;
        for (const PlacedChar& placed : model.chars) printed += static_cast<char>(placed.byte);
        EXPECT_EQ(model.pageCount, c.pages) << c.name;
        EXPECT_EQ(printed, c.printed) << c.name;
        EXPECT_EQ(model.cutAtPageLimit, c.cut) << c.name;
    }
}

// Three million line feeds of 765/216 inch on pages of 255 such lines: the
// position down the paper once ran past what an int holds (the sanitizers'
// run of these tests reports it).
TEST(EscpInterpreter, LongStreamWithoutFormFeedsKeepsItsPlaceDownThePage) {
    // 3,000,000 feeds of 765 units come to 2,295,000,000, more than the 2,147,483,647 a 32-bit int
    // holds.
    constexpr int Feeds = 3'000'000;
    constexpr int LinesPerPage = 255;
    constexpr int Spacing = 255 * 3;
    std::string stream =
        "\x1b"
        "A\xff"
        "\x1b"
        "C\xff";
    stream.append(Feeds, '\n');
    stream += 'X';
    const PageModel model = interpret(stream);
    ASSERT_EQ(model.chars.size(), 1u);
    // 3,000,000 / 255 is 11764 with 180 left over, so X stands on page 11764, counted from 0, at
    // 180 * 765 = 137,700.
    EXPECT_EQ(model.chars[0].page, Feeds / LinesPerPage);
    EXPECT_EQ(model.chars[0].y, Feeds % LinesPerPage * Spacing);
}

}  // namespace
}  // namespace invoicedesk::escp
