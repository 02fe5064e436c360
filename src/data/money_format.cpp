/*
 * Fixes the number of decimals for money and quantities, leaving the rounding to formatAmount.
 */
#include "data/money_format.h"

#include "data/numbers.h"

namespace invoicedesk {

std::string formatMoney(double amount) { return formatAmount(amount, MoneyDecimals); }

std::string formatQuantity(double quantity) { return formatAmount(quantity, QuantityDecimals); }

}  // namespace invoicedesk
