#include "data/setup_file.h"

#include "data/line_reading.h"
#include "data/master_rewrite.h"

namespace invoicedesk {

SetupLines readSetupLines(DataFiles& files, std::size_t capacity) {
    TextFile& file = files.master;
    file.openRead(SetupFileName);
    SetupLines lines;
    for (std::string& line : lines) line = readLine(file, capacity);
    file.close();
    return lines;
}

CompanyLines readCompanyLines(DataFiles& files) {
    const SetupLines lines = readSetupLines(files, LineCapacity);
    return {lines[setup_line::CompanyName], lines[setup_line::PoBox], lines[setup_line::Address],
            lines[setup_line::City]};
}

TaxAndComment readTaxAndComment(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(SetupFileName);
    TaxAndComment result;
    for (std::size_t line = 0; line < SetupLineCount; ++line) {
        if (line == setup_line::Tax) {
            result.taxRate = file.readNumber();
            file.skipLine();
        } else if (line == setup_line::Comment) {
            result.comment = readLine(file);
        } else {
            file.skipLine();
        }
    }
    file.close();
    return result;
}

namespace {

std::string setupBytesOf(const SetupLines& lines) {
    std::string bytes;
    for (std::size_t index = 0; index < SetupLineCount; ++index) {
        bytes += lines[index];
        // The comment, the last line, has no line end.
        if (index + 1 < SetupLineCount) bytes += "\r\n";
    }
    return bytes;
}

// Whether writing back the lines as the dialog loads them would give the
// file's bytes again: where it would not (a line over 50 bytes, a seventh
// line, a lone LF, a byte 26), the file holds bytes nobody was shown.
bool rewriteKeepsEveryByte(DataFiles& files) {
    TextFile& file = files.master;
    if (!file.openReadIfPresent(SetupFileName)) return true;
    const std::string old(file.unread());
    file.close();
    return setupBytesOf(readSetupLines(files)) == old;
}

}  // namespace

void writeSetup(DataFiles& files, const SetupLines& lines) {
    if (!rewriteKeepsEveryByte(files)) backUpBeforeRewrite(files, SetupFileName);
    TextFile& file = files.master;
    file.create(SetupFileName);
    file.writeText(setupBytesOf(lines));
    file.close();
}

}  // namespace invoicedesk
