#pragma once

#include <string>
#include <vector>

#include "data/data_files.h"

namespace invoicedesk {

// "aa21.yyy", one line per item:
//   code FE description FE unitPrice(2) blank quantity(0) blank amount(2) blank tax(2) CR LF
struct InvoiceLineRecord {
    std::string productCode;
    std::string description;
    double unitPrice = 0;
    double quantity = 0;
    double lineAmount = 0;
    double lineTax = 0;
};

// "lines.yyy", five lines per item as the invoice window shows it.
struct DisplayLine {
    std::string productCode;
    std::string description;
    std::string unitPrice;   // 2 decimals
    std::string quantity;    // no decimals
    std::string lineAmount;  // 2 decimals
};

// Writes one record to a file open for writing (the open "aa21.yyy").
void writeInvoiceLine(TextFile& file, const InvoiceLineRecord& line);
// Reads one record from a file open for reading, ending with skipLine.
InvoiceLineRecord readInvoiceLine(TextFile& file);
// Opens "aa21.yyy" for reading (closing the object first) and reads every
// record while the file is not at its end; closes it. Missing: 2.
std::vector<InvoiceLineRecord> readInvoiceLines(DataFiles& files);

DisplayLine displayLineOf(const InvoiceLineRecord& line);
// Appends the five lines of one item to "lines.yyy" (atomically). Missing: 2.
void appendDisplayLine(DataFiles& files, const DisplayLine& line);
// Every item of "lines.yyy" (five lines each, read with capacity 122) while
// the file is not at its end: an empty file gives none. Missing: 2.
std::vector<DisplayLine> readDisplayLines(DataFiles& files);

}  // namespace invoicedesk
