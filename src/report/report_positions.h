#pragma once

#include "data/escp_codes.h"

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

// The positioning codes of the detail columns.
inline constexpr escp::PositionCode QuantityAt = escp::positionCode(Quantity);
inline constexpr escp::PositionCode ProductCodeAt = escp::positionCode(ProductCode);
inline constexpr escp::PositionCode DescriptionAt = escp::positionCode(Description);
inline constexpr escp::PositionCode UnitPriceAt = escp::positionCode(UnitPrice);
inline constexpr escp::PositionCode LineAmountAt = escp::positionCode(LineAmount);

}  // namespace invoicedesk::report_position
