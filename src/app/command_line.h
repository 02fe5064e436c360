#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace invoicedesk {

// The program takes no options but --help (the usage, to `out`, status 0)
// and --version (the program's name and `version`, to `out`, status 0); any
// other argument is wrong (a line and the usage to `err`, status 2). Answered
// before Qt starts, so that they work without a display. None: no argument,
// the program runs.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::string_view version,
                                     std::ostream& out, std::ostream& err);

}  // namespace invoicedesk
