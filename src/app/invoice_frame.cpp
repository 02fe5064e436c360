/*
 * Builds the fixed frame and the vertical scrolling that both invoice windows share.
 * frameInvoiceWindow sizes the window and fills it with a UnitScroller; the caller then makes a
 * canvas inside the viewport and passes it to setCanvas, which must happen before the bar first
 * moves. After that a bar change shifts the canvas as a whole, children included.
 */
#include "app/invoice_frame.h"

#include <QFrame>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/qt/codec.h"

namespace invoicedesk {

using namespace window_geometry;

QRect toQRect(const PixelRect& rect) { return QRect(rect.x, rect.y, rect.width, rect.height); }

void givePrintItsKey(QPushButton& print) {
    const QKeySequence key(Qt::CTRL | Qt::Key_P);
    print.setShortcut(key);
    print.setToolTip(QStringLiteral("%1 (%2)").arg(print.text(), key.toString(QKeySequence::PortableText)));
}

UnitScroller::UnitScroller(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, VerticalRange);
    bar->setSingleStep(LineStep);
    bar->setPageStep(VerticalPage);
}

void UnitScroller::setCanvas(QWidget* canvas) {
    canvas_ = canvas;
    // One frame larger than the scrolled distance, so that the canvas still fills the window at
    // the last bar position.
    canvas_->setGeometry(0, 0, HorizontalRange * HorizontalUnit + Frame.width,
                         VerticalRange * VerticalUnit + Frame.height);
}

void UnitScroller::scrollContentsBy(int, int) {
    // Placed from the bar's value alone, not from the deltas, so it cannot drift: value 3 gives y
    // = -45.
    canvas_->move(0, -verticalScrollBar()->value() * VerticalUnit);
}

int visibleCanvasWidth(const UnitScroller& scroller) {
    // As QAbstractScrollArea lays out its viewport beside the bar.
    return Frame.width - 2 * scroller.frameWidth() - scroller.verticalScrollBar()->sizeHint().width();
}

UnitScroller* frameInvoiceWindow(QWidget& window, std::string_view title) {
    window.setWindowTitle(fromWindows1252(title));
    window.setFixedSize(Frame.width, Frame.height);
    window.move(Frame.x, Frame.y);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new UnitScroller(&window);
    layout->addWidget(scroller);
    return scroller;
}

}  // namespace invoicedesk
