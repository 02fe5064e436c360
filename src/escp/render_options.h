#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escp/character_table.h"

namespace invoicedesk::escp {

// What escp-render is asked to make.
enum class RenderOutput {
    Pdf,      // `target` is a file, or "-" for standard output
    Png,      // `target` is the prefix of the page files
    PdfDir,   // `target` is the folder of the job files
    PrintTo,  // `target` is the CUPS queue `lp -d` is given
};

struct RenderOptions {
    RenderOutput output = RenderOutput::Pdf;
    std::string target;
    std::string paper = "auto";  // "letter", "a4", "legal" or "auto", in lower case
    CharacterTable table = CharacterTable::Pc437;
    int dotsPerInch = 100;
    std::string input;  // empty or "-": standard input
    bool help = false;
    bool version = false;
};

// The command line (without the program's name) read: the options, or what
// is wrong with it, in one line. --help and --version answer alone, whatever
// else is given. An option's value follows it or is joined with '='.
struct RenderCommandLine {
    std::optional<RenderOptions> options;
    std::string problem;
};

RenderCommandLine parseRenderCommandLine(const std::vector<std::string_view>& arguments);

extern const std::string_view RenderUsage;

}  // namespace invoicedesk::escp
