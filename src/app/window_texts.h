#pragma once

#include <QRect>
#include <QWidget>

#include <string>

class QFrame;
class QLabel;

namespace invoicedesk {

// The static parts of the invoice window and the invoice view window, drawn
// the same way in both.

// The white window background, with black text, on which the static texts
// stand: on the scrolled canvas and on the viewport around it.
void useWindowBackground(QWidget* canvas, QWidget* viewport);

// A black frame, no text, under everything else of the canvas.
QFrame* addFrame(QWidget* canvas, const QRect& place);

// A one-line text (Windows-1252) at its place. A text wider than its place
// runs on to the right: wrapped, its end would be drawn over the text below.
// It takes no mouse input, so a button under a long text stays clickable.
QLabel* addStaticText(QWidget* canvas, const QRect& place, const std::string& text, int controlId);

}  // namespace invoicedesk
