#include "data/invoice_sums.h"

namespace invoicedesk {

void InvoiceSums::addItem(double lineAmount, double lineTax, double lineShipping, bool followedByEndMark) {
    subtotal += lineAmount;
    tax += lineTax;
    if (followedByEndMark) shipping = lineShipping;
}

InvoiceSums sumsOf(const std::vector<ArchiveItem>& items) {
    InvoiceSums sums;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const ArchiveItem& item = items[index];
        sums.addItem(item.lineAmount, item.lineTax, item.shipping, index + 1 == items.size());
    }
    return sums;
}

}  // namespace invoicedesk
