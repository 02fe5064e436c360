/*
 * Reads and rewrites the counter through the shared files.master, which must not be busy with
 * another file meanwhile.
 */
#include "data/counter_file.h"

#include "data/attribute_protocol.h"

namespace invoicedesk {

std::int32_t readLastInvoiceNumber(DataFiles& files) {
    TextFile& file = files.master;
    file.openRead(CounterFileName);
    const std::int32_t number = file.readInteger();
    file.skipLine();
    file.close();
    return number;
}

void writeLastInvoiceNumber(DataFiles& files, std::int32_t number) {
    TextFile& file = files.master;
    // Comes before create because the file rests read-only between uses.
    file.setAttributes(CounterFileName, AttributesWhileWritten);
    file.create(CounterFileName);
    file.writeInteger(number);
    file.writeLineEnd();
    file.close();
    file.setAttributes(AttributesBetweenUses);
}

}  // namespace invoicedesk
