#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

// Appends formatAmount(amount, decimals): the same text, always. Amounts read
// back from the archive were stored with exactly that many decimals, so they
// are the nearest double to a short decimal; their text is then written from
// the scaled integer directly instead of through a full decimal expansion.
// Any other value (and zero, whose sign formatAmount decides) takes
// formatAmount itself. `decimals` 0 to 11, as for formatAmount.
void appendAmount(std::string& out, double amount, int decimals);

// True when `text` is what formatAmount gives for its own value with
// `decimals` decimals: an optional minus, the whole digits without leading
// zeros ("0" alone for none), then with decimals > 0 a point and exactly
// `decimals` digits; at most 12 significant digits, and not a negative zero.
// The writers store amounts in this form, so that they print as stored.
bool isFormattedAmount(std::string_view text, int decimals);

// isFormattedAmount for a text parseNumber reads, the form with two decimals
// told apart without a scan of its digits.
bool isFormattedNumberText(std::string_view text, int decimals);

// Appends formatAmount of the value of a number text parseNumber reads (an
// empty text is 0), as the number reader gives it: the text itself when it is
// already in that form, otherwise the value formatted.
void appendStoredAmount(std::string& out, std::string_view text, int decimals);

// The value parseNumber gives for a number text it reads (an empty text is
// 0, as for the number reader): for the form formatAmount writes with two
// decimals, straight from its digits, otherwise through parseNumber.
double storedAmountValue(std::string_view text);

}  // namespace invoicedesk
