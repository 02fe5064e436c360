/*
 * Combines the counter with the archive's highest invoice number into the number a new invoice
 * follows.
 */
#include "invoice/invoice_numbering.h"

#include <algorithm>
#include <limits>

#include "data/archive_file.h"
#include "data/counter_file.h"

namespace invoicedesk {

namespace {

constexpr std::int32_t LargestInvoiceNumber = std::numeric_limits<std::int32_t>::max();

}  // namespace

// Counter 5 and archive 9 give 9; with no archived number the counter stands in for it and is the
// result.
std::int32_t InvoiceNumbering::last() const { return std::max(counter, highestArchived.value_or(counter)); }

bool InvoiceNumbering::usedUp() const { return last() == LargestInvoiceNumber; }

std::string_view InvoiceNumbering::usedUpText() const {
    // When both hold the largest number, the counter's text wins.
    return counter == LargestInvoiceNumber ? NumbersUsedUpText : ArchivedNumbersUsedUpText;
}

InvoiceNumbering readInvoiceNumbering(DataFiles& files) {
    InvoiceNumbering numbering;
    numbering.counter = readLastInvoiceNumber(files);
    numbering.highestArchived = highestArchivedInvoiceNumber(files.archive, &files.keptArchive);
    return numbering;
}

}  // namespace invoicedesk
