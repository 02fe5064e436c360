/*
 * Reads the arguments once from left to right into a RenderOptions and stops at the first problem.
 * Each argument is a help or version flag, the input, or an option with a value, and values are
 * checked as they are met. What concerns the whole line, that exactly one output is given, is
 * checked after the loop, and not when help or version is set.
 */
#include "escp/render_options.h"

#include <charconv>

#include "escp/paper.h"

namespace invoicedesk::escp {

const std::string_view RenderUsage =
    "Usage: escp-render (--pdf FILE | --pdf - | --png PREFIX | --pdf-dir DIR | --print-to QUEUE)\n"
    "                   [--paper letter|a4|legal|auto] [--table pc437|italic|1252] [--dpi N] [INPUT]\n"
    "Draws an Epson ESC/P printer stream (INPUT, or standard input) as a 9-pin printer puts it on paper.\n"
    "\n"
    "  --pdf FILE        one PDF with a page per printed page (--pdf -: to standard output)\n"
    "  --png PREFIX      one PNG per page: PREFIX-1.png, PREFIX-2.png, ...\n"
    "  --pdf-dir DIR     a new PDF in DIR for each run, named after what it holds and when\n"
    "  --print-to QUEUE  the PDF printed by lp -d QUEUE -t NAME, NAME what it holds (\"Invoice 1001\")\n"
    "  --paper NAME      the paper: letter, a4, legal, or auto (the default) as paperconf decides;\n"
    "                    the page is placed whole on a paper of another size\n"
    "  --table NAME      the printer's power-on character table: pc437 (the default), italic, 1252\n"
    "  --dpi N           the resolution of the PNG pages (default 100)\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

namespace {

// "auto" is accepted here as a word and not turned into a size.
bool isPaperOption(std::string_view name) { return name == "auto" || paperNamed(name).has_value(); }

// The whole text must be the number: "300dpi" stops at the 'd' and is refused, as are an empty
// text, a leading '+', a value too large for an int, and 0 or less.
std::optional<int> positiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Empty options are what mark a failure; a successful result has options and an empty problem.
RenderCommandLine wrong(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

RenderCommandLine parseRenderCommandLine(const std::vector<std::string_view>& arguments) {
    RenderOptions options;
    int outputs = 0;
    bool inputGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        // A lone "-" is an input, not an option. An empty argument is one too, and it counts
        // towards the single INPUT allowed.
        if (argument.empty() || argument[0] != '-' || argument == "-") {
            if (inputGiven) return wrong("only one INPUT may be given");
            options.input = std::string(argument);
            inputGiven = true;
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // The split is at the first '=', so "--pdf=a=b.pdf" gives the value "a=b.pdf". "--pdf="
        // gives a value that is set but empty, so the next argument is not taken in its place.
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const bool isOutput =
            name == "--pdf" || name == "--png" || name == "--pdf-dir" || name == "--print-to";
        // The name is checked before a value is looked for, so an unknown option at the end of the
        // line is reported as unknown and not as lacking a value.
        if (!isOutput && name != "--paper" && name != "--table" && name != "--dpi")
            return wrong("unknown option '" + std::string(argument) + "'");
        if (!value) {
            if (i + 1 >= arguments.size()) return wrong("option '" + std::string(name) + "' needs a value");
            // The next argument is taken whatever it starts with, which lets "--pdf -" work;
            // moving i on keeps it from being read again as the input.
            value = arguments[++i];
        }
        if (isOutput) {
            if (value->empty()) return wrong("option '" + std::string(name) + "' needs a value");
            // Counts every output option, repeats included: "--pdf a --pdf b" makes 2 and is
            // refused after the loop.
            ++outputs;
            options.target = std::string(*value);
            options.output = name == "--pdf"       ? RenderOutput::Pdf
                             : name == "--png"     ? RenderOutput::Png
                             : name == "--pdf-dir" ? RenderOutput::PdfDir
                                                   : RenderOutput::PrintTo;
        } else if (name == "--paper") {
            std::string paper(*value);
            // Only A to Z are changed, whatever the locale. The lowered name is what is stored,
            // while the message quotes the name as typed.
            for (char& c : paper) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (!isPaperOption(paper))
                return wrong("the paper '" + std::string(*value) + "' is not letter, a4, legal or auto");
            options.paper = paper;
        } else if (name == "--table") {
            const std::optional<CharacterTable> table = characterTableNamed(std::string(*value));
            if (!table) return wrong("the table '" + std::string(*value) + "' is not pc437, italic or 1252");
            options.table = *table;
        } else {
            // Only --dpi is left here, because of the name check above; a new option needs both a
            // place in that check and a branch of its own.
            const std::optional<int> dpi = positiveNumber(*value);
            if (!dpi)
                return wrong("'" + std::string(*value) + "' is not a resolution (a whole number above 0)");
            options.dotsPerInch = *dpi;
        }
    }
    if (options.help || options.version) return {options, {}};
    if (outputs != 1) return wrong("give one of --pdf, --png, --pdf-dir and --print-to");
    return {options, {}};
}

}  // namespace invoicedesk::escp
