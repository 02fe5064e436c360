/*
 * Walks once through the bytes and stops at the first that breaks the form; an empty file passes.
 */
#include "data/own_form.h"

#include "data/line_reading.h"
#include "data/marks.h"

namespace invoicedesk {

bool isInOwnForm(std::string_view bytes) {
    std::size_t lineLength = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == EndOfFileByte) return false;
        if (byte == LineFeed) {
            if (at == 0 || static_cast<unsigned char>(bytes[at - 1]) != CarriageReturn) return false;
            continue;
        }
        if (byte == CarriageReturn) {
            lineLength = 0;
            continue;
        }
        // CR set the count to 0, so 255 bytes pass and the 256th fails.
        if (++lineLength > LineCapacity) return false;
    }
    return true;
}

}  // namespace invoicedesk
