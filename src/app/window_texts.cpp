/*
 * Prepares the white canvas with its frames and labels, and shortens texts that would run past
 * their room. addStaticText converts a text, lets fitText choose its start and visible part, and
 * hands the whole text of a cut one to TextTips. TextTips filters the canvas's events and answers
 * a tooltip request from that list, so the labels themselves need no mouse input.
 */
#include "app/window_texts.h"

#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPalette>
#include <QToolTip>

#include <algorithm>

#include "ui/qt/codec.h"

namespace invoicedesk {

void useWindowBackground(QWidget* canvas, QWidget* viewport) {
    QPalette palette = canvas->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    for (QWidget* widget : {canvas, viewport}) {
        widget->setPalette(palette);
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

TextTips::TextTips(QWidget* canvas) : QObject(canvas) { canvas->installEventFilter(this); }

void TextTips::add(const QRect& area, const QString& text, bool painted) {
    tips_.push_back({area, text, painted});
}

void TextTips::clearPainted() {
    std::erase_if(tips_, [](const Tip& tip) { return tip.painted; });
}

QString TextTips::tipAt(const QPoint& point) const {
    // The first match wins, so where areas overlap the tip added earlier is shown.
    const auto found =
        std::find_if(tips_.begin(), tips_.end(), [&](const Tip& tip) { return tip.area.contains(point); });
    return found == tips_.end() ? QString() : found->text;
}

bool TextTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // The position is relative to the watched canvas, the same coordinates as the stored areas.
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, qobject_cast<QWidget*>(watched));
    }
    return true;
}

FittedText fitText(const QFontMetrics& metrics, const QString& text, int x, const TextPlace& place,
                   int visibleRight) {
    if (place.amount) {
        // Every digit stays: where the amount would pass the window's edge
        // it ends there instead.
        const int width = metrics.horizontalAdvance(text);
        // With visibleRight 600, an amount 80 wide at x 550 starts at 520; one wider than 600
        // starts at 0 and runs past the edge.
        const int start = x + width > visibleRight ? std::max(0, visibleRight - width) : x;
        return {start, width, text, false};
    }
    // A place 200 wide at x 500 with the edge at 600 gets 100; a text starting at or past the edge
    // gets 0.
    const int room = std::max(0, std::min(place.width, visibleRight - x));
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
    // A cut text reports the whole room as its width, so its tip area covers more than the
    // shortened letters.
    return {x, shown == text ? metrics.horizontalAdvance(text) : room, shown, shown != text};
}

QLabel* addStaticText(QWidget* canvas, const QRect& place, const std::string& text, int controlId,
                      const TextPlace& fit, int visibleRight, TextTips& tips) {
    auto* label = new QLabel(canvas);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString whole = fromWindows1252(text);
    const FittedText fitted = fitText(label->fontMetrics(), whole, place.x(), fit, visibleRight);
    label->setText(fitted.shown);
    // Wide enough for what it shows, and never narrower than its place.
    const int width = fit.amount ? std::max(place.width(), label->sizeHint().width())
                                 : std::max(fitted.width, std::min(fit.width, visibleRight - place.x()));
    // fitted.x differs from place.x() only for an amount moved left.
    label->setGeometry(fitted.x, place.y(), width, place.height());
    if (fitted.cut) {
        tips.add(QRect(fitted.x, place.y(), fitted.width, label->fontMetrics().height()), whole);
    }
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setProperty("controlId", controlId);
    return label;
}

}  // namespace invoicedesk
