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

}  // namespace window_geometry
}  // namespace invoicedesk
