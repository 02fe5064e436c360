#pragma once

#include <map>
#include <optional>
#include <string>

namespace invoicedesk::testing {

// What one file of the working directory holds: its bytes and DOS attributes.
struct PlacedFile {
    std::string content;
    int attributes = 0;
};
// Every data file of an installation, by name.
using Installation = std::map<std::string, PlacedFile>;

// A small working installation, laid out byte by byte: two accounts
// ("A100", "B200"), the company at a tax rate of 0.06, the code list MISC,
// HAM, NAILS, SAW with their products (HAM and SAW taxable), empty invoice
// files, an archive of invoices 1001 (A100, two items) and 1002 (B200, one
// item) and the counter at 1002; the archive and the counter read-only and
// hidden, as the program keeps them between uses.
Installation standardInstallation();

// The archive bytes of that installation.
std::string standardArchive();

}  // namespace invoicedesk::testing
