#pragma once

// The geometry the two invoice windows share: the entry window ("Invoicing")
// and the view window ("Find Invoice") stand in the same frame, scroll the
// same way and place their item rows on the same lines.
namespace invoicedesk {

// A place in a window's client area, in pixels before scrolling.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

namespace window_geometry {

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

// Item rows: item k (1, 2, ...) has its top at FirstRowBase + RowStep * k.
inline constexpr int FirstRowBase = 270;
inline constexpr int RowStep = 17;

// The left edges of the five texts of an item row.
inline constexpr int RowCodeX = 35;
inline constexpr int RowDescriptionX = 200;
inline constexpr int RowUnitPriceX = 410;
inline constexpr int RowQuantityX = 510;
inline constexpr int RowAmountX = 570;

// The room left between a text's place and what stands to its right.
inline constexpr int PlaceMargin = 5;

}  // namespace window_geometry

// How a text is fitted to its place, so that it never runs over another. A
// text wider than its place ends in "..." (an ellipsis) at the place's right
// edge, and a tooltip shows the whole text. An amount is never cut to fewer
// digits: it is shown whole, and moved left where it would pass the visible
// right edge of the window.
struct TextPlace {
    int width = 0;  // pixels from the text's x; not used for an amount
    bool amount = false;

    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

namespace window_geometry {

inline constexpr TextPlace AmountPlace{0, true};

// The values of the header strip: each ends where the next one starts; the
// last at the window's edge.
inline constexpr int StripPoNumberX = 45;
inline constexpr int StripTermsX = 190;
inline constexpr int StripDateOrderedX = 355;
inline constexpr int StripSalesmanX = 540;
inline constexpr TextPlace StripPoNumberPlace{StripTermsX - PlaceMargin - StripPoNumberX, false};
inline constexpr TextPlace StripTermsPlace{StripDateOrderedX - PlaceMargin - StripTermsX, false};
inline constexpr TextPlace StripDateOrderedPlace{StripSalesmanX - PlaceMargin - StripDateOrderedX, false};
inline constexpr TextPlace StripSalesmanPlace{Frame.width - StripSalesmanX, false};
// The code and the description of a row end where the next column starts.
inline constexpr TextPlace RowCodePlace{RowDescriptionX - PlaceMargin - RowCodeX, false};
inline constexpr TextPlace RowDescriptionPlace{RowUnitPriceX - PlaceMargin - RowDescriptionX, false};

}  // namespace window_geometry
}  // namespace invoicedesk
