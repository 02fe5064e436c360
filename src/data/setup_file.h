#pragma once

#include <array>
#include <string>

#include "data/data_files.h"

namespace invoicedesk {

// "aa1.yyy": six lines, the last without a line end, each of them at most
// SetupLineWidth characters as the Setup dialog loads and writes them. The
// one description of their order: every reader and writer of the file (and
// the Setup dialog's field buffer) goes through these numbers.
namespace setup_line {
inline constexpr std::size_t CompanyName = 0;
inline constexpr std::size_t PoBox = 1;  // "PO Box" and the box
inline constexpr std::size_t Address = 2;
inline constexpr std::size_t City = 3;
inline constexpr std::size_t Tax = 4;      // the tax rate, a number
inline constexpr std::size_t Comment = 5;  // the invoice comment
inline constexpr std::size_t Count = 6;
}  // namespace setup_line

inline constexpr std::size_t SetupLineCount = setup_line::Count;
inline constexpr std::size_t SetupLineWidth = 50;
using SetupLines = std::array<std::string, SetupLineCount>;

struct CompanyLines {
    std::string name;
    std::string poBox;
    std::string address;
    std::string city;
};

struct TaxAndComment {
    double taxRate = 0;
    std::string comment;
};

// The six lines, each cut to `capacity` characters; missing lines are empty.
SetupLines readSetupLines(DataFiles& files, std::size_t capacity = SetupLineWidth);
// The company's four lines, each cut to 255.
CompanyLines readCompanyLines(DataFiles& files);
// The tax rate, read as a number from the start of its line, and the
// comment line, cut to 255. A rate that is not a number: 106.
TaxAndComment readTaxAndComment(DataFiles& files);
// Writes the file anew, atomically. When the lines as readSetupLines loads
// them would not give the old file back byte for byte, it is first copied to
// the backup folder (backUpBeforeRewrite).
void writeSetup(DataFiles& files, const SetupLines& lines);

}  // namespace invoicedesk
