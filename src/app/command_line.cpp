/*
 * Compares the single argument with the known options exactly and sends everything else, extra
 * arguments included, to the error branch. An empty result lets the program go on; a number is the
 * exit status, and by then the text has been written.
 */
#include "app/command_line.h"

#include <string>

namespace invoicedesk {
namespace {

constexpr int UsageStatus = 2;

constexpr std::string_view Usage =
    "Usage: invoice-desk [--help | --version]\n"
    "Invoice Desk: accounts, products, invoices printed on an Epson ESC/P printer, and the sales report.\n"
    "Start it in the folder of the books; the printer is INVOICE_DESK_PRINTER or the printer\n"
    "setting file ~/.config/invoice-desk/printer (see invoice-desk(1)).\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::string_view version,
                                     std::ostream& out, std::ostream& err) {
    if (argc <= 1) return std::nullopt;
    const std::string_view argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
        out << Usage;
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        out << "invoice-desk " << version << '\n';
        return 0;
    }
    // Names the argument at fault. A known long option gets here only with something after it, so
    // argv[2] exists: "--help x" blames x, while "--foo" blames itself.
    const std::string_view wrong = argument == "--help" || argument == "--version" ? argv[2] : argument;
    err << "invoice-desk: " << (wrong.starts_with("-") ? "unknown option '" : "unexpected argument '")
        << wrong << "'\n"
        << Usage;
    return UsageStatus;
}

}  // namespace invoicedesk
