/*
 * Folds item lines into running totals, one addItem call for each item.
 */
#include "data/invoice_sums.h"

namespace invoicedesk {

void InvoiceSums::addItem(double lineAmount, double lineTax, double lineShipping, bool followedByEndMark) {
    subtotal += lineAmount;
    tax += lineTax;
    // A shipping cost of 5.00 repeated on three lines adds 5.00, not 15.00.
    if (followedByEndMark) shipping += lineShipping;
}

InvoiceSums sumsOf(const std::vector<ArchiveItem>& items) {
    InvoiceSums sums;
    for (const ArchiveItem& item : items)
        sums.addItem(item.lineAmount, item.lineTax, item.shipping, item.followedByEndMark);
    return sums;
}

}  // namespace invoicedesk
