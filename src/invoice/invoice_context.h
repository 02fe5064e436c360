#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/ui.h"

namespace invoicedesk {

// The one record of the invoice in hand, alive for the whole run (a member of
// the application state). Texts hold Windows-1252 bytes. The invoice files it
// goes with ("aa21.yyy", "lines.yyy") are objects of DataFiles.
struct InvoiceContext {
    // Header.
    std::string accountNumber;
    std::string buyerName;
    std::string buyerPoBox;
    std::string buyerAddress;
    std::string buyerCity;
    std::string companyName;
    std::string companyPoBox;
    std::string companyAddress;
    std::string companyCity;
    double taxRate = 0;
    std::string invoiceComment;
    std::int32_t invoiceNumber = 0;
    std::string invoiceNumberText;
    std::string poNumber;
    std::string terms;
    std::string dateOrdered;
    std::string invoiceDate;
    std::string salesman;

    // The line being entered.
    std::int16_t selectedIndex = 0;
    std::string productCode;
    std::string description;
    double unitPrice = 0;
    std::string unitPriceText;
    double quantity = 0;
    std::string quantityText;
    double lineAmount = 0;
    std::string lineAmountText;
    double lineTax = 0;
    std::string taxable;

    // Totals.
    double subtotal = 0;
    std::string subtotalText;
    double taxableSubtotal = 0;
    double taxTotal = 0;
    std::string taxText;
    double shipping = 0;
    std::string shippingText;
    double grandTotal = 0;
    std::string grandTotalText;

    // Progress of the invoice entry window.
    bool linesEntered = false;
    bool totalsShown = false;
    std::int16_t nextLineY = 0;
    // An invoice entry window is open: the invoice in hand is being typed up.
    bool entryWindowOpen = false;
    // That window, to bring it to the front when another invoice is asked for.
    std::weak_ptr<WindowModel> entryWindow;
};

// Capacities of the prompts (terminator included, as the prompt counts them).
namespace prompt_capacity {
inline constexpr std::size_t AccountNumber = 11;
inline constexpr std::size_t PoNumber = 11;
inline constexpr std::size_t Terms = 11;
inline constexpr std::size_t DateOrdered = 26;
inline constexpr std::size_t Salesman = 26;
inline constexpr std::size_t InvoiceNumber = 11;
inline constexpr std::size_t Description = 26;
inline constexpr std::size_t UnitPrice = 26;
inline constexpr std::size_t Quantity = 26;
inline constexpr std::size_t Shipping = 11;
inline constexpr std::size_t Copies = 11;
}  // namespace prompt_capacity

}  // namespace invoicedesk
