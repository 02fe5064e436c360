#pragma once

#include <string_view>

namespace invoicedesk {

// Where everything of the invoice entry window stands, in pixels of its client
// area before scrolling. The rows and the totals box are drawn in scrolled
// coordinates, as the child controls are placed.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

namespace invoice_window {

inline constexpr std::string_view Title = "Invoicing";
inline constexpr PixelRect Frame{0, 0, 640, 480};

// The scroller: only the vertical scroll bar exists. A scroll position is in
// units; the content moves by position * unit pixels.
inline constexpr int HorizontalUnit = 8;
inline constexpr int VerticalUnit = 15;
inline constexpr int HorizontalRange = 80;
inline constexpr int VerticalRange = 400;
inline constexpr int HorizontalPage = 40;
inline constexpr int VerticalPage = 100;
inline constexpr int LineStep = 1;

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

// Line rows: item k (1, 2, ...) has its top at FirstRowBase + RowStep * k.
inline constexpr int FirstRowBase = 270;
inline constexpr int RowStep = 17;
// The row of the 24th and last item.
inline constexpr int LastRowY = 678;
inline constexpr int MaxLines = (LastRowY - FirstRowBase) / RowStep;

// Left edges of the five texts of a row.
inline constexpr int CodeX = 35;
inline constexpr int DescriptionX = 200;
inline constexpr int UnitPriceX = 410;
inline constexpr int QuantityX = 510;
inline constexpr int AmountX = 570;

// The totals box: a black frame, white inside, from (240, 75) to (455, 210).
inline constexpr int TotalsLeft = 240;
inline constexpr int TotalsTop = 75;
inline constexpr int TotalsRight = 455;
inline constexpr int TotalsBottom = 210;
inline constexpr int TotalsValueX = 360;

}  // namespace invoice_window
}  // namespace invoicedesk
