/*
 * Prepares the parts of a canvas that take no input: background, frames and texts. Frames and
 * labels become children of the canvas, which deletes them.
 */
#include "app/window_texts.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

#include <algorithm>

#include "ui/qt/codec.h"

namespace invoicedesk {

void useWindowBackground(QWidget* canvas, QWidget* viewport) {
    QPalette palette = canvas->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    for (QWidget* widget : {canvas, viewport}) {
        widget->setPalette(palette);
        // Without this, a plain child widget does not paint the palette's window colour itself.
        widget->setAutoFillBackground(true);
    }
}

QFrame* addFrame(QWidget* canvas, const QRect& place) {
    auto* frame = new QFrame(canvas);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setGeometry(place);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->lower();
    return frame;
}

QLabel* addStaticText(QWidget* canvas, const QRect& place, const std::string& text, int controlId) {
    auto* label = new QLabel(canvas);
    label->setTextFormat(Qt::PlainText);
    label->setText(fromWindows1252(text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect wide = place;
    // Measured only after the text is set: a place 100 wide grows to 140 for a text needing 140,
    // but stays 100 for one needing 60.
    wide.setWidth(std::max(place.width(), label->sizeHint().width()));
    label->setGeometry(wide);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setProperty("controlId", controlId);
    return label;
}

}  // namespace invoicedesk
