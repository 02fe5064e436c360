#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace invoicedesk {

inline constexpr std::string_view ExportNotesName = "export-notes.txt";

// The text of export-notes.txt, which the export writes beside the CSV files
// whenever it left something out: what it left out and why, one line each
// (`damages`, as the export names them on standard error).
std::string exportNotesText(const std::vector<std::string>& damages);

}  // namespace invoicedesk
