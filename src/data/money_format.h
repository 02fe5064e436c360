#pragma once

#include <string>

namespace invoicedesk {

// Money (prices, line amounts, tax, shipping, totals) is written with two
// decimals everywhere: in the files, on the screens and on the printer. A
// quantity is written whole.
inline constexpr int MoneyDecimals = 2;
inline constexpr int QuantityDecimals = 0;

// formatAmount with those decimals.
std::string formatMoney(double amount);
std::string formatQuantity(double quantity);

}  // namespace invoicedesk
