#pragma once

#include <string_view>

#include "escp/page_model.h"

namespace invoicedesk::escp {

// Turns an Epson ESC/P byte stream (as a 9-pin printer reads it) into placed
// characters. 10 characters per inch, 6 lines per inch and 8.5 x 11 inch pages
// unless the stream sets otherwise; the printable area starts at the paper's
// left edge. Codes outside the supported set are passed over with their
// argument bytes and counted.
PageModel interpret(std::string_view stream);

// Bounds on what one stream may make, for streams from anywhere.
struct InterpretLimits {
    // The pages one stream may fill: interpreting stops where the next page
    // would begin, and the model says it was cut (0: no limit).
    int maxPages = 0;
};

PageModel interpret(std::string_view stream, const InterpretLimits& limits);

}  // namespace invoicedesk::escp
