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
struct PositionCode {
    char bytes[4];
    constexpr std::string_view view() const { return std::string_view(bytes, sizeof bytes); }
};

constexpr PositionCode positionCode(int sixtieths) {
    constexpr int BytePlaces = 256;
    return {{Escape, '$', static_cast<char>(sixtieths % BytePlaces), static_cast<char>(sixtieths / BytePlaces)}};
}

inline std::string position(int sixtieths) { return std::string(positionCode(sixtieths).view()); }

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

namespace invoicedesk::report_code {

// The positioning codes of the detail columns.
inline constexpr PositionCode QuantityAt = positionCode(report_position::Quantity);
inline constexpr PositionCode ProductCodeAt = positionCode(report_position::ProductCode);
inline constexpr PositionCode DescriptionAt = positionCode(report_position::Description);
inline constexpr PositionCode UnitPriceAt = positionCode(report_position::UnitPrice);
inline constexpr PositionCode LineAmountAt = positionCode(report_position::LineAmount);

}  // namespace invoicedesk::report_code
