#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <string_view>

class QPushButton;

#include "invoice/window_geometry.h"

namespace invoicedesk {

// The window flags of the two invoice windows: a title bar, a system menu
// and a close box, no minimise or maximise box. They are owned by the main
// window: of the dialog kind, which the window system keeps above it (transient
// for it), so that a click on the main window never hides them.
inline constexpr Qt::WindowFlags InvoiceWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                      Qt::WindowCloseButtonHint;

QRect toQRect(const PixelRect& rect);

// The key of PRINT in both windows; it works only while PRINT shows and its
// window is the active one.
void givePrintItsKey(QPushButton& print);

// The scroll area of the two invoice windows: its vertical bar counts scroller
// units (window_geometry), and the canvas inside the viewport is moved by
// whole units of VerticalUnit. The horizontal bar does not exist.
class UnitScroller final : public QAbstractScrollArea {
public:
    explicit UnitScroller(QWidget* parent);

    // Takes `canvas`, made as a child of viewport(), and sizes it for every
    // place in the scrolled range.
    void setCanvas(QWidget* canvas);
    QWidget* canvas() const { return canvas_; }

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    QWidget* canvas_ = nullptr;
};

// The width of the canvas that the window shows: its width less the vertical
// scroll bar's. Known before the window is first shown.
int visibleCanvasWidth(const UnitScroller& scroller);

// Gives `window` the title (Windows-1252 bytes), the fixed frame and a
// UnitScroller filling it, which it returns without a canvas.
UnitScroller* frameInvoiceWindow(QWidget& window, std::string_view title);

}  // namespace invoicedesk
