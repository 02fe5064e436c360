#pragma once

namespace invoicedesk::page_position {

// Absolute positions on the invoice page, in 1/60 inch from the left margin.
inline constexpr int ProductCode = 80;
inline constexpr int Description = 180;
inline constexpr int DateLabels = 296;    // "INVOICE DATE:  ", "DATE ORDERED:  "
inline constexpr int NumberLabels = 308;  // "INVOICE NO:  ", "ACCOUNT NO:  ", " PO NUMBER:  ", "     TERMS: "
inline constexpr int Totals = 311;
inline constexpr int UnitPrice = 351;
inline constexpr int LineTotal = 401;

}  // namespace invoicedesk::page_position
