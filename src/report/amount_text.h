#pragma once

#include <string>

namespace invoicedesk {

// Appends formatAmount(amount, decimals): the same text, always. Amounts read
// back from the archive were stored with exactly that many decimals, so they
// are the nearest double to a short decimal; their text is then written from
// the scaled integer directly instead of through a full decimal expansion.
// Any other value (and zero, whose sign formatAmount decides) takes
// formatAmount itself. `decimals` 0 to 11, as for formatAmount.
void appendAmount(std::string& out, double amount, int decimals);

}  // namespace invoicedesk
