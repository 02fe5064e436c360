#pragma once

#include <string_view>

#include "escp/character_table.h"
#include "escp/page_model.h"

namespace invoicedesk::escp {

// Turns an Epson ESC/P byte stream (as a 9-pin printer reads it) into placed
// characters. 10 characters per inch, 6 lines per inch and 8.5 x 11 inch pages
// unless the stream sets otherwise; the printable area starts at the paper's
// left edge. Codes outside the supported set are passed over with their
// argument bytes and counted. Bytes 128 to 255 are read in `powerOnTable`
// (what the printer's switches select) until ESC t selects the italic or the
// PC 437 table; ESC @ goes back to `powerOnTable`.
PageModel interpret(std::string_view stream, CharacterTable powerOnTable = CharacterTable::Pc437);

// Bounds on what one stream may make, for streams from anywhere.
struct InterpretLimits {
    // The pages one stream may fill: interpreting stops where the next page
    // would begin, and the model says it was cut (0: no limit).
    int maxPages = 0;
};

PageModel interpret(std::string_view stream, const InterpretLimits& limits,
                    CharacterTable powerOnTable = CharacterTable::Pc437);

}  // namespace invoicedesk::escp
