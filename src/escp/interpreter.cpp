/*
 * Replays a printer byte stream one byte at a time against a small model of the print head and
 * collects each printed byte with its position, width and table. A loop hands bytes to a
 * dispatcher, which either moves the head, changes the print state, hands an escape code on with
 * its arguments, or places a character. Printing and feeding share the head position and the
 * margins, and both can reach the page limit, which ends the loop. Page numbers only grow; the
 * page count is worked out from the placed characters and the form feeds once the stream is done.
 */
#include "escp/interpreter.h"

#include <algorithm>
#include <vector>

namespace invoicedesk::escp {
namespace {

// Control bytes.
constexpr unsigned char BS = 8;
constexpr unsigned char HT = 9;
constexpr unsigned char LF = 10;
constexpr unsigned char VT = 11;
constexpr unsigned char FF = 12;
constexpr unsigned char CR = 13;
constexpr unsigned char SO = 14;
constexpr unsigned char SI = 15;
constexpr unsigned char DC2 = 18;
constexpr unsigned char DC4 = 20;
constexpr unsigned char ESC = 27;
constexpr unsigned char DEL = 127;
// An upper control code (the italic table's 128 to 159 and 255) is the control code this much below.
constexpr unsigned char UpperControlOffset = 128;

// Character pitches in 1/360 inch.
constexpr int PicaPitch = 36;            // 10 cpi
constexpr int ElitePitch = 30;           // 12 cpi
constexpr int FifteenPitch = 24;         // 15 cpi
constexpr int CondensedPicaPitch = 21;   // 17.1 cpi
constexpr int CondensedElitePitch = 18;  // 20 cpi

constexpr int DefaultLineSpacing = 36;  // 1/6 inch in 1/216
constexpr int UnitsPer60th = 6;
constexpr int UnitsPer120th = 3;
constexpr int TabColumns = 8;
constexpr int DefaultRightMarginColumns = 80;
constexpr int PaperWidth = 8 * UnitsPerInchAcross + UnitsPerInchAcross / 2;  // 8.5 inch
constexpr int DefaultPageLength = 11 * UnitsPerInchDown;                     // 66 lines

// Holds a view of the stream, not a copy, so the bytes must outlive the object. One object serves
// one stream: run() moves the characters out and nothing sets position_ or cut_ back.
class Printer {
public:
    Printer(std::string_view stream, CharacterTable powerOnTable, const InterpretLimits& limits)
        : in_(stream), powerOnTable_(powerOnTable), maxPages_(limits.maxPages) {
        reset();
    }

    PageModel run() {
        while (!cut_ && position_ < in_.size()) step(next());
        PageModel model;
        model.chars = std::move(chars_);
        int lastPage = -1;
        // The pages are counted from the characters left at the end, since setLeftMargin() can
        // remove some; -1 gives 0 pages when nothing was printed.
        for (const PlacedChar& c : model.chars) lastPage = std::max(lastPage, c.page);
        model.pageCount = std::max(lastPage + 1, formFeedPages_);
        model.pageWidth = PaperWidth;
        // One height serves the whole model: the page length in force when the stream ended.
        model.pageHeight = pageLength_;
        model.unknownCodes = unknown_;
        model.cutAtPageLimit = cut_;
        return model;
    }

private:
    // Past the end this gives 0 without moving, so a code cut off by the end of the stream reads
    // zeros as its arguments. The cast keeps bytes from 128 up from turning negative where char is
    // signed.
    unsigned char next() { return position_ < in_.size() ? static_cast<unsigned char>(in_[position_++]) : 0; }
    void skip(std::size_t count) { position_ = std::min(in_.size(), position_ + count); }
    // Passes the closing NUL as well, so that reading goes on with the byte after the data.
    void skipUntilNul() {
        while (position_ < in_.size() && in_[position_] != '\0') ++position_;
        skip(1);
    }

    // Serves both power-on and ESC @. The page number, the placed characters and the reading
    // position stay as they are, because ESC @ can come in mid-stream.
    void reset() {
        elite_ = false;
        fifteen_ = false;
        condensed_ = false;
        doubleWidthLine_ = false;
        doubleWidthOn_ = false;
        underline_ = false;
        leftMargin_ = 0;
        rightMargin_ = DefaultRightMarginColumns * PicaPitch;
        lineSpacing_ = DefaultLineSpacing;
        pageLength_ = DefaultPageLength;
        tabStops_.clear();
        table_ = powerOnTable_;
        x_ = leftMargin_;
        y_ = 0;  // top of form at the current line
    }

    // Condensed is looked at first, so it hides 15 cpi without clearing it, and DC2 brings that
    // pitch back. The result is for single width; callers double it themselves.
    int pitch() const {
        if (condensed_) return elite_ ? CondensedElitePitch : CondensedPicaPitch;
        if (fifteen_) return FifteenPitch;
        return elite_ ? ElitePitch : PicaPitch;
    }
    bool doubleWidth() const { return doubleWidthLine_ || doubleWidthOn_; }

    void print(unsigned char byte) {
        const int width = pitch() * (doubleWidth() ? 2 : 1);
        // With the default margins the 80th pica cell ends at 2844 + 36 = 2880 and still fits,
        // while the 81st wraps. The second test lets a cell wider than the whole line print at the
        // left margin instead of feeding lines for it.
        if (x_ + width > rightMargin_ && x_ > leftMargin_) lineFeed();
        // The wrap above may have run into the page limit; the character would then land on a page
        // that is already full.
        if (cut_) return;
        chars_.push_back(PlacedChar{page_, x_, y_, width, byte, table_, doubleWidth(), underline_});
        x_ += width;
    }

    void carriageReturn() {
        x_ = leftMargin_;
        doubleWidthLine_ = false;
    }

    void feed(int units) {
        y_ += units;
        // Kept within the page, so that no stream, however long, overflows it.
        while (!cut_ && y_ >= pageLength_) {
            // What is left over carries on to the next page: at y_ 2360, a feed of 36 on a 2376
            // page lands at 20. The loop is for feeds longer than a short page.
            y_ -= pageLength_;
            newPage();
        }
    }

    void lineFeed() {
        carriageReturn();
        feed(lineSpacing_);
    }

    void formFeed() {
        carriageReturn();
        newPage();
        if (cut_) return;
        // Unlike feed(), a form feed keeps no remainder and starts at the very top.
        y_ = 0;
        // Counts the pages ended by a form feed, not the one begun. Text and one closing form feed
        // make one page, while a second form feed adds a blank one.
        formFeedPages_ = page_;
    }

    // Moves on to the next page, or stops the stream at the page limit.
    void newPage() {
        // Pages count from 0: with a limit of 3, page 2 is the last, and leaving it gives 2 + 1 >=
        // 3. page_ then stays put.
        if (maxPages_ > 0 && page_ + 1 >= maxPages_) {
            cut_ = true;
            return;
        }
        ++page_;
    }

    void tab() {
        const int columnWidth = pitch();
        if (tabStops_.empty()) {
            const int stop = TabColumns * columnWidth;
            // The next multiple of eight columns strictly right of the head, counted from the left
            // margin: in pica a stop is 288 units, so 100 goes to 288 and 288 goes to 576. A stop
            // past the right margin leaves the head where it is.
            const int next = leftMargin_ + ((x_ - leftMargin_) / stop + 1) * stop;
            if (next <= rightMargin_) x_ = next;
            return;
        }
        // Takes the first stop right of the head, which relies on the list being in rising order.
        // Stops are kept as columns and scaled by the pitch in force at the tab, so a change of
        // pitch moves them.
        for (int column : tabStops_) {
            const int next = leftMargin_ + column * columnWidth;
            if (next > x_) {
                if (next <= rightMargin_) x_ = next;
                return;
            }
        }
    }

    void setLeftMargin(int columns) {
        // Kept one cell short of the right margin, so that a character of the current pitch still
        // fits on the line.
        leftMargin_ = std::min(columns * pitch(), rightMargin_ - pitch());
        // The margin is set at the start of a line: what the line held is dropped.
        const int lineY = y_;
        std::erase_if(chars_, [&](const PlacedChar& c) { return c.page == page_ && c.y == lineY; });
        x_ = leftMargin_;
    }

    void setPageLength(int units) {
        // feed() takes the page length off until the position falls below it; with a length of 0
        // and no page limit it would never end.
        if (units <= 0) return;
        pageLength_ = units;
        y_ = 0;  // top of form at the current line
    }

    // Sets or clears all four modes at once: n = 36 (0x24) turns on condensed and lasting double
    // width, and turns off elite and underline. Other bits are passed over.
    void masterSelect(unsigned char n) {
        elite_ = (n & 0x01) != 0;
        condensed_ = (n & 0x04) != 0;
        doubleWidthOn_ = (n & 0x20) != 0;
        underline_ = (n & 0x80) != 0;
    }

    // ESC t: 0 the italic table, 1 the graphics table (PC 437); the
    // user-defined characters of 2 are not kept, so that leaves the table as it is.
    void selectTable(unsigned char n) {
        if (isOff(n)) table_ = CharacterTable::Italic;
        if (isOn(n)) table_ = CharacterTable::Pc437;
    }

    // Switch arguments come either as the number or as its ASCII digit. Values that are neither on
    // nor off leave the setting alone.
    static bool isOn(unsigned char n) { return n == 1 || n == '1'; }
    static bool isOff(unsigned char n) { return n == 0 || n == '0'; }

    void escape(unsigned char code) {
        switch (code) {
            case '@':
                reset();
                break;
            case 'l':
                setLeftMargin(next());
                break;
            case 'Q':
                // Columns are counted from the paper's edge at the current pitch and held between
                // one cell and the paper's width: 80 in elite is 2400, while 132 in pica would be
                // 4752 and becomes 3060.
                rightMargin_ = std::max(pitch(), std::min<int>(next() * pitch(), PaperWidth));
                break;
            case SO:
                doubleWidthLine_ = true;
                break;
            case SI:
                condensed_ = true;
                break;
            case '-': {
                const unsigned char n = next();
                if (isOn(n)) underline_ = true;
                if (isOff(n)) underline_ = false;
                break;
            }
            case 'W': {
                const unsigned char n = next();
                if (isOn(n)) doubleWidthOn_ = true;
                if (isOff(n)) doubleWidthOn_ = false;
                break;
            }
            case '$': {
                // The two bytes are read in separate statements because next() moves on, and the
                // order of calls within one expression is not fixed.
                const int low = next();
                const int high = next();
                // Counted from the left margin: low 44 and high 1 make 300 sixtieths, or 1800
                // units. A target past the right margin is ignored, not clamped.
                const int target = leftMargin_ + (low + 256 * high) * UnitsPer60th;
                if (target <= rightMargin_) x_ = target;
                break;
            }
            case '\\': {
                const int low = next();
                const int high = next();
                int offset = low + 256 * high;
                // The offset is a signed 16-bit number: bytes 226 and 255 make 65506, so -30,
                // which moves the head 90 units left.
                if (offset >= 32768) offset -= 65536;
                const int target = x_ + offset * UnitsPer120th;
                if (target >= leftMargin_ && target <= rightMargin_) x_ = target;
                break;
            }
            case 'C': {
                const unsigned char n = next();
                // A zero means that the length follows in inches: 11 gives 2376. Otherwise n
                // counts lines at the spacing of this moment, so 66 lines at 36 give 2376 too, and
                // a later change of spacing does not alter it.
                if (n == 0) {
                    setPageLength(next() * UnitsPerInchDown);
                } else {
                    setPageLength(n * lineSpacing_);
                }
                break;
            }
            case 'P':
                elite_ = false;
                fifteen_ = false;
                break;
            case 'M':
                elite_ = true;
                fifteen_ = false;
                break;
            case 'g':
                fifteen_ = true;
                elite_ = false;
                break;
            case '!':
                masterSelect(next());
                break;
            case '0':
                lineSpacing_ = 27;
                break;
            case '1':
                lineSpacing_ = 21;
                break;
            case '2':
                lineSpacing_ = DefaultLineSpacing;
                break;
            case '3':
                lineSpacing_ = next();
                break;
            case 'A':
                // The argument is in 1/72 inch, three units each: 12 gives 36, the default
                // spacing.
                lineSpacing_ = next() * 3;
                break;
            case 'J': {
                const int units = next();
                const int keepX = x_;
                // Feeds without a carriage return, so the column and one-line double width both
                // last.
                feed(units);
                x_ = keepX;
                break;
            }
            case 'D': {
                tabStops_.clear();
                while (position_ < in_.size()) {
                    const unsigned char column = next();
                    if (column == 0) break;
                    // Columns that do not rise are dropped, as tab() needs the order: 10, 20, 15,
                    // 30 keeps 10, 20, 30. An empty list brings back the stops at every eight
                    // columns.
                    if (tabStops_.empty() || column > tabStops_.back()) tabStops_.push_back(column);
                }
                break;
            }
            // Known codes with no effect on where characters go.
            case 'E':
            case 'F':
            case 'G':
            case 'H':
            case '4':
            case '5':
            case '8':
            case '9':
            case 'O':
            case 'T':
            case '<':
            case '6':
            case '7':
                break;
            case 't':
                selectTable(next());
                break;
            case 'x':
            case 'k':
            case 'R':
            case 'U':
            case 'N':
            case 'a':
            case 'p':
            case 'S':
            case 's':
            case 'w':
            case 'j':
            case 'r':
            case 'q':
            case 'm':
            case 'I':
            case 'i':
            case '/':
            case 'c':
            case 'e':
            case 'f':
                // These two take two argument bytes; the others in this group take one.
                if (code == 'e' || code == 'f') skip(1);
                skip(1);
                break;
            case 'B':
            case 'b':
                if (code == 'b') skip(1);
                skipUntilNul();
                break;
            case 'K':
            case 'L':
            case 'Y':
            case 'Z': {
                const int low = next();
                const int high = next();
                // Image data must be passed over whole, or its bytes would be read as text and
                // control codes. A count running past the end stops at the end.
                skip(static_cast<std::size_t>(low + 256 * high));
                break;
            }
            case '^': {
                skip(1);
                const int low = next();
                const int high = next();
                skip(static_cast<std::size_t>(2 * (low + 256 * high)));
                break;
            }
            case '*': {
                const int mode = next();
                const int low = next();
                const int high = next();
                // Modes from 32 up carry three bytes for each column: mode 33 with low 10 and high
                // 1 skips 3 * 266 = 798 bytes.
                const int bytesPerColumn = mode >= 32 ? 3 : 1;
                skip(static_cast<std::size_t>(bytesPerColumn * (low + 256 * high)));
                break;
            }
            default:
                // Only the code byte has been taken here; whatever follows is read as ordinary
                // stream bytes.
                ++unknown_;
                break;
        }
    }

    void step(unsigned char byte) {
        // Done before the ESC test, so that 155 in the italic table starts an escape code as 27
        // does. Argument bytes come straight from next() and are never mapped.
        if (isUpperControlCode(table_, byte)) byte = static_cast<unsigned char>(byte - UpperControlOffset);
        if (byte == ESC) {
            escape(next());
            return;
        }
        switch (byte) {
            case CR:
                carriageReturn();
                return;
            case LF:
            case VT:
                lineFeed();
                return;
            case FF:
                formFeed();
                return;
            case SO:
                doubleWidthLine_ = true;
                return;
            case SI:
                condensed_ = true;
                return;
            case DC2:
                condensed_ = false;
                return;
            case DC4:
                doubleWidthLine_ = false;
                return;
            case BS:
                // Steps back one cell at the current width, but not past the left margin. The
                // earlier character stays, so the next one overprints it.
                x_ = std::max(leftMargin_, x_ - pitch() * (doubleWidth() ? 2 : 1));
                return;
            case HT:
                tab();
                return;
            case DEL:
                return;
            default:
                break;
        }
        if (byte < 32) return;  // other control bytes do nothing here
        print(byte);
    }

    std::string_view in_;
    CharacterTable powerOnTable_;
    int maxPages_ = 0;
    bool cut_ = false;
    std::size_t position_ = 0;
    std::vector<PlacedChar> chars_;
    std::size_t unknown_ = 0;

    bool elite_ = false;
    bool fifteen_ = false;
    bool condensed_ = false;
    // Ends with the line or at DC4, whereas doubleWidthOn_ lasts over line ends until ESC W, ESC !
    // or a reset. Either one doubles the cell.
    bool doubleWidthLine_ = false;
    bool doubleWidthOn_ = false;
    bool underline_ = false;
    CharacterTable table_ = CharacterTable::Pc437;
    int leftMargin_ = 0;
    int rightMargin_ = 0;
    int lineSpacing_ = DefaultLineSpacing;
    int pageLength_ = DefaultPageLength;
    std::vector<int> tabStops_;

    int page_ = 0;
    int x_ = 0;
    int y_ = 0;  // 1/216 inch from the top of the current page's form
    int formFeedPages_ = 0;
};

}  // namespace

PageModel interpret(std::string_view stream, CharacterTable powerOnTable) {
    // Default limits hold maxPages 0, so this form never cuts the stream.
    return interpret(stream, InterpretLimits{}, powerOnTable);
}

PageModel interpret(std::string_view stream, const InterpretLimits& limits, CharacterTable powerOnTable) {
    return Printer(stream, powerOnTable, limits).run();
}

}  // namespace invoicedesk::escp
