#pragma once

#include <optional>
#include <string_view>

namespace invoicedesk::escp {

// The table a printer prints bytes 128 to 255 from. A 9-pin ESC/P printer has
// two, chosen by ESC t (0: italic, 1: the PC 437 graphics table) and at power
// on by its switches; Windows-1252 is what a page printer drawing the books'
// text as they hold it uses.
enum class CharacterTable { Italic, Pc437, Windows1252 };

// The table named on a command line: "italic", "pc437" or "1252".
std::optional<CharacterTable> characterTableNamed(std::string_view name);

// Whether `byte` is a control code in `table` rather than a character: in
// the italic table bytes 128 to 159 and 255 are the control codes 0 to 31
// and 127 again, as the printer treats them.
bool isUpperControlCode(CharacterTable table, unsigned char byte);

// How a printable byte looks in `table`: the Unicode character and whether it
// is drawn slanted (the italic table's 160 to 254 are 32 to 126 in italics).
// Bytes 32 to 126 are ASCII in every table. A byte with nothing to draw
// (a Windows-1252 gap) gives U+FFFD.
struct Glyph {
    char32_t character = U'\uFFFD';
    bool italic = false;
};
Glyph glyphOf(CharacterTable table, unsigned char byte);

}  // namespace invoicedesk::escp
