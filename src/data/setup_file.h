#pragma once

#include <array>
#include <string>

#include "data/data_files.h"

namespace invoicedesk {

// "aa1.yyy": six lines, the last without a line end:
// company name, PO box line, address, city line, tax rate, invoice comment.
inline constexpr std::size_t SetupLineCount = 6;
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
SetupLines readSetupLines(DataFiles& files, std::size_t capacity = 50);
// Lines 1 to 4.
CompanyLines readCompanyLines(DataFiles& files);
// Lines 1 to 4 skipped, readNumber, skip to the next line, the next line.
// A rate that is not a number: 106.
TaxAndComment readTaxAndComment(DataFiles& files);
// Writes the file anew, atomically. When the lines as readSetupLines loads
// them would not give the old file back byte for byte, it is first copied to
// the backup folder (backUpBeforeRewrite).
void writeSetup(DataFiles& files, const SetupLines& lines);

}  // namespace invoicedesk
