#pragma once

#include <QFontMetrics>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "invoice/window_geometry.h"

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

// The tooltips of a canvas's texts that are shown cut: the texts take no
// mouse input (a button under a text stays clickable), so the canvas shows
// the whole text of the one under the mouse.
class TextTips final : public QObject {
    Q_OBJECT
public:
    // Watches `canvas`, which must outlive the object (make it its child).
    explicit TextTips(QWidget* canvas);

    // `area` in the canvas's coordinates. A painted text's tip lasts until
    // clearPainted, the others as long as the canvas.
    void add(const QRect& area, const QString& text, bool painted = false);
    void clearPainted();
    // The whole text of the cut text at `point`; empty where there is none.
    QString tipAt(const QPoint& point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tip {
        QRect area;
        QString text;
        bool painted = false;
    };
    std::vector<Tip> tips_;
};

// A text as it fits its place (TextPlace): where it starts, what is shown,
// and whether that is cut. `visibleRight` is the right edge of what the window
// shows, in the same coordinates as `x`.
struct FittedText {
    int x = 0;
    int width = 0;  // of the text shown
    QString shown;
    bool cut = false;
};
FittedText fitText(const QFontMetrics& metrics, const QString& text, int x, const TextPlace& place,
                   int visibleRight);

// A one-line text (Windows-1252) at its place, fitted to it (fitText); a cut
// text's whole text goes to `tips`. It takes no mouse input, so a button
// under a long text stays clickable.
QLabel* addStaticText(QWidget* canvas, const QRect& place, const std::string& text, int controlId,
                      const TextPlace& fit, int visibleRight, TextTips& tips);

}  // namespace invoicedesk
