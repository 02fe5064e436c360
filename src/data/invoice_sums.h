#pragma once

#include <vector>

#include "data/archive_file.h"

namespace invoicedesk {

// The sums of an archived invoice, as the view, the reprint, the export and
// the report add them up: the line amounts (the subtotal) and the line taxes
// of its item lines, and its shipping. Every item line carries the invoice's
// shipping cost, which counts once: that of the line followed by the EndMark.
// A record cut off before its EndMark has no shipping. The report adds the
// items of all of an account's records, in file order, into one: each
// record's shipping counted once.
struct InvoiceSums {
    double subtotal = 0;
    double tax = 0;
    double shipping = 0;

    // Adds one item line; item lines are added in file order.
    void addItem(double lineAmount, double lineTax, double lineShipping, bool followedByEndMark);
};

// The sums of the items of a record read as values.
InvoiceSums sumsOf(const std::vector<ArchiveItem>& items);

}  // namespace invoicedesk
