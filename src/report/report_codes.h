#pragma once

#include <string>
#include <string_view>

namespace invoicedesk::report_code {

// The Epson ESC/P control codes the sales report sends.
inline constexpr char Escape = 27;
// ESC - 1 / ESC - 0: underline on / off.
inline constexpr std::string_view UnderlineOn{"\x1b-\x01", 3};
inline constexpr std::string_view UnderlineOff{"\x1b-\x00", 3};
// ESC SO: double-width characters up to the end of the current line.
inline constexpr std::string_view DoubleWidth{"\x1b\x0e", 2};
// DC2: cancels condensed printing; the report's last byte.
inline constexpr char EndOfCondensed = 18;
inline constexpr char LineFeed = 10;
inline constexpr std::string_view LineEnd{"\r\n", 2};

// ESC $ nL nH: the print head to `sixtieths`/60 inch from the left margin.
inline std::string position(int sixtieths) {
    constexpr int BytePlaces = 256;
    return std::string{Escape, '$', static_cast<char>(sixtieths % BytePlaces),
                       static_cast<char>(sixtieths / BytePlaces)};
}

}  // namespace invoicedesk::report_code

namespace invoicedesk::report_position {

// Absolute positions on the report, in 1/60 inch from the left margin.
inline constexpr int TaxTotal = 40;
inline constexpr int Quantity = 85;
inline constexpr int ProductCode = 110;
inline constexpr int ShippingTotal = 120;
inline constexpr int Description = 190;
inline constexpr int PurchasedTotal = 296;
inline constexpr int UnitPrice = 311;
inline constexpr int LineAmount = 386;

}  // namespace invoicedesk::report_position
