#pragma once

#include <string_view>

#include "invoice/window_geometry.h"

namespace invoicedesk {

// Where everything of the invoice entry window stands, in pixels of its client
// area before scrolling. The rows and the totals box are drawn in scrolled
// coordinates, as the child controls are placed.
namespace invoice_window {

using namespace window_geometry;

inline constexpr std::string_view Title = "Invoicing";

// Control ids.
inline constexpr int ProductListId = 201;
inline constexpr int CloseId = 202;
inline constexpr int TotalId = 203;
inline constexpr int StaticTextId = 205;
inline constexpr int PrintId = 206;

inline constexpr PixelRect CloseButton{280, 10, 100, 20};
inline constexpr PixelRect TotalButton{280, 35, 100, 20};
// PRINT lies exactly over TOTAL.
inline constexpr PixelRect PrintButton = TotalButton;
inline constexpr PixelRect ProductList{260, 110, 140, 100};

// The row of the 24th and last item.
inline constexpr int LastRowY = 678;
inline constexpr int MaxLines = (LastRowY - FirstRowBase) / RowStep;

// Left edges of the five texts of a row.
inline constexpr int CodeX = RowCodeX;
inline constexpr int DescriptionX = RowDescriptionX;
inline constexpr int UnitPriceX = RowUnitPriceX;
inline constexpr int QuantityX = RowQuantityX;
inline constexpr int AmountX = RowAmountX;

// The totals box: a black frame, white inside, from (240, 75) to (455, 210).
inline constexpr int TotalsLeft = 240;
inline constexpr int TotalsTop = 75;
inline constexpr int TotalsRight = 455;
inline constexpr int TotalsBottom = 210;
inline constexpr int TotalsValueX = 360;

}  // namespace invoice_window
}  // namespace invoicedesk
