/*
 * Reads and writes the setup file through the shared master TextFile, which each function opens
 * and closes again. The lines carry no labels, so the readers and writeSetup must keep to the same
 * order.
 */
#include "data/setup_file.h"

#include "data/line_reading.h"

namespace invoicedesk {

namespace {

// The company heading: lines 1 to 4.
inline constexpr std::size_t CompanyLineCount = 4;

}  // namespace

SetupLines readSetupLines(DataFiles& files, std::size_t capacity) {
    TextFile& file = files.master;
    file.openRead(SetupFileName);
    SetupLines lines;
    for (std::string& line : lines) line = readLine(file, capacity);
    file.close();
    return lines;
}

CompanyLines readCompanyLines(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(SetupFileName);
    CompanyLines company;
    company.name = readLine(file);
    company.poBox = readLine(file);
    company.address = readLine(file);
    company.city = readLine(file);
    file.close();
    return company;
}

TaxAndComment readTaxAndComment(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(SetupFileName);
    for (std::size_t line = 0; line < CompanyLineCount; ++line) readLine(file);
    TaxAndComment result;
    result.taxRate = file.readNumber();
    // readNumber stops right after the number, before the line end; without this skip the comment
    // would come out empty.
    file.skipLine();
    result.comment = file.readText(LineCapacity);
    file.close();
    return result;
}

void writeSetup(DataFiles& files, const SetupLines& lines) {
    TextFile& file = files.master;
    file.create(SetupFileName);
    for (std::size_t index = 0; index < SetupLineCount; ++index) {
        file.writeText(lines[index]);
        // The comment, the last line, has no line end.
        if (index + 1 < SetupLineCount) file.writeLineEnd();
    }
    // Until here the lines are only held in memory; close puts them in place of the old file.
    file.close();
}

}  // namespace invoicedesk
