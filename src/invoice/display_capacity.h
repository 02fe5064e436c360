#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace invoicedesk {

// The capacities of the texts through which the invoice entry window shows
// the fields of the invoice in hand. A capacity counts the terminator, as a
// prompt's does: a text of capacity 25 shows at most 24 characters. The window
// holds these cut texts, and the printed company lines are the ones the window
// holds, so the capacities are kept as they are. The totals box shows its
// amounts whole: an amount is never cut to fewer digits.
namespace display_capacity {
inline constexpr std::size_t CompanyName = 51;
inline constexpr std::size_t CompanyPoBox = 25;
inline constexpr std::size_t CompanyAddress = 25;
inline constexpr std::size_t CompanyCity = 25;
inline constexpr std::size_t BuyerName = 25;
inline constexpr std::size_t BuyerPoBox = 25;
inline constexpr std::size_t BuyerAddress = 25;
inline constexpr std::size_t BuyerCity = 25;
inline constexpr std::size_t DateOrdered = 25;
inline constexpr std::size_t InvoiceDate = 25;
inline constexpr std::size_t Salesman = 25;
inline constexpr std::size_t Description = 25;
inline constexpr std::size_t UnitPriceText = 25;
inline constexpr std::size_t QuantityText = 25;
inline constexpr std::size_t LineAmountText = 25;
inline constexpr std::size_t PoNumber = 23;
inline constexpr std::size_t AccountNumber = 11;
inline constexpr std::size_t InvoiceNumberText = 11;
inline constexpr std::size_t Terms = 11;
// The product code of a line: the chosen list entry cut to 10 characters.
inline constexpr std::size_t ProductCode = 11;
}  // namespace display_capacity

// `text` as a text of `capacity` holds it: at most capacity - 1 characters.
inline std::string shownThrough(std::string_view text, std::size_t capacity) {
    const std::size_t kept = capacity == 0 ? 0 : capacity - 1;
    return std::string(text.substr(0, kept));
}

}  // namespace invoicedesk
