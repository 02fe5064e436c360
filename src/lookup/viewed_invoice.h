#pragma once

#include <string>

#include "data/archive_file.h"
#include "data/setup_file.h"

namespace invoicedesk {

// What one invoice view window shows and reprints: its own copy of the find
// that opened it, so that two view windows never share one invoice and an
// invoice being typed up is never overwritten by a view.
struct ViewedInvoice {
    // The number as typed in the find prompt ("7.0" stays "7.0").
    std::string invoiceNumberText;
    // toNumber of the typed text: what the reprint looks for again.
    double wantedNumber = 0;
    // Lines 1 to 4 of "aa1.yyy" as read by the find (loadArchivedHeader).
    CompanyLines company;
    // The first archive record whose number equals wantedNumber.
    ArchiveRecord record;
};

}  // namespace invoicedesk
