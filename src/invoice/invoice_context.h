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
//
// Four folders write it; each group below says which commands. Find Invoice
// (lookup/find_invoice.cpp) fills the header and the totals of the invoice
// it shows, and the last item line's texts, from the archived record.
struct InvoiceContext {
    // Header. Written by Invoice (invoice/start_invoice.cpp: the prompts, the
    // account's and the company's lines, the tax rate and comment) and by the
    // entry window's opening (invoice/invoice_window_model.cpp: the number and
    // the date); the tax rate and comment are read again by each line item
    // (invoice/line_item.cpp) and by Setup (master/company_setup.cpp). The
    // print (printing/print_invoice.cpp) reads the company's PO box, address
    // and city again, so that the page shows the setup in force. Cleared by
    // invoice/invoice_resets.cpp. Which of them an archive record's header
    // holds, and which step of Find Invoice loads each: ContextHeaderFields
    // (invoice/context_header_fields.h).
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

    // The line being entered. Written by the entry window's list and prompts
    // (invoice/line_item_entry.cpp, invoice/line_item.cpp); the print
    // (printing/print_invoice.cpp) and the totals (invoice/totals.cpp) read
    // the stored lines back through these fields.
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

    // Totals. Written by TOTAL (invoice/totals.cpp), read by the print.
    double subtotal = 0;
    std::string subtotalText;
    double taxableSubtotal = 0;
    double taxTotal = 0;
    std::string taxText;
    double shipping = 0;
    std::string shippingText;
    double grandTotal = 0;
    std::string grandTotalText;

    // Progress of the invoice entry window: written by the window's model and
    // its line entry and totals (invoice/), reset by invoice/invoice_resets.cpp.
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
