/*
 * Turns invoice items into text and back in two layouts: one line of fields with plain numbers,
 * and five lines of text already formatted for display. The single-record functions work on a file
 * the caller has opened, while those taking DataFiles open and close theirs. Each writer and its
 * reader must keep the same field order, since nothing in the files names a field.
 */
#include "data/invoice_files.h"

#include "data/field_reading.h"
#include "data/line_reading.h"
#include "data/marks.h"
#include "data/money_format.h"
#include "data/numbers.h"

namespace invoicedesk {

namespace {
inline constexpr int NoPadding = 1;
inline constexpr unsigned char NumberSeparator = ' ';
// "lines.yyy" lines are read at most this long.
inline constexpr std::size_t DisplayLineCapacity = 122;

}  // namespace

void writeInvoiceLine(TextFile& file, const InvoiceLineRecord& line) {
    file.writeText(line.productCode);
    file.writeChar(FieldEnd);
    file.writeText(line.description);
    file.writeChar(FieldEnd);
    file.writeAmount(line.unitPrice, NoPadding, MoneyDecimals);
    // The numbers have no end mark, so this blank alone parts them: 12.5 and 3 become "12.50 3",
    // not "12.503".
    file.writeChar(NumberSeparator);
    file.writeAmount(line.quantity, NoPadding, QuantityDecimals);
    file.writeChar(NumberSeparator);
    file.writeAmount(line.lineAmount, NoPadding, MoneyDecimals);
    file.writeChar(NumberSeparator);
    file.writeAmount(line.lineTax, NoPadding, MoneyDecimals);
    file.writeLineEnd();
}

InvoiceLineRecord readInvoiceLine(TextFile& file) {
    InvoiceLineRecord line;
    line.productCode = readField(file);
    line.description = readField(file);
    line.unitPrice = file.readNumber();
    line.quantity = file.readNumber();
    line.lineAmount = file.readNumber();
    line.lineTax = file.readNumber();
    file.skipLine();
    return line;
}

std::vector<InvoiceLineRecord> readInvoiceLines(DataFiles& files) {
    TextFile& file = files.invoiceLines;
    file.openRead(InvoiceLinesFileName);
    std::vector<InvoiceLineRecord> lines;
    while (!file.atEnd()) lines.push_back(readInvoiceLine(file));
    file.close();
    return lines;
}

DisplayLine displayLineOf(const InvoiceLineRecord& line) {
    // Nothing is recomputed here: a quantity of 1.6 shows as "2" beside the stored amount, and the
    // tax is left out.
    return DisplayLine{line.productCode, line.description, formatMoney(line.unitPrice),
                       formatQuantity(line.quantity), formatMoney(line.lineAmount)};
}

void appendDisplayLine(DataFiles& files, const DisplayLine& line) {
    TextFile& file = files.displayLines;
    file.openAppend(DisplayLinesFileName);
    for (const std::string* text :
         {&line.productCode, &line.description, &line.unitPrice, &line.quantity, &line.lineAmount}) {
        file.writeText(*text);
        file.writeLineEnd();
    }
    file.close();
}

std::vector<DisplayLine> readDisplayLines(DataFiles& files) {
    TextFile& file = files.displayLines;
    file.openRead(DisplayLinesFileName);
    std::vector<DisplayLine> items;
    while (!file.atEnd()) {
        DisplayLine item;
        // The end is tested once per item, not per line, so a lost line would shift the later
        // texts into the wrong members.
        for (std::string* text :
             {&item.productCode, &item.description, &item.unitPrice, &item.quantity, &item.lineAmount}) {
            *text = readLine(file, DisplayLineCapacity);
        }
        items.push_back(std::move(item));
    }
    file.close();
    return items;
}

}  // namespace invoicedesk
