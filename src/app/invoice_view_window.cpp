#include "app/invoice_view_window.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/window_texts.h"
#include "lookup/reprint.h"
#include "platform/qt/codec.h"
#include "platform/qt/command_runner.h"

namespace invoicedesk {

namespace {

using namespace invoice_view;

QRect toQRect(const ViewRect& rect) { return QRect(rect.x, rect.y, rect.width, rect.height); }

// The scroll area of the window: its vertical bar counts scroller units, and
// the canvas inside the viewport is moved by whole units of ScrollUnitY.
class UnitScroller final : public QAbstractScrollArea {
public:
    UnitScroller(QWidget* parent, QWidget*& canvas) : QAbstractScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* bar = verticalScrollBar();
        bar->setRange(0, ScrollRangeY);
        bar->setSingleStep(1);
        bar->setPageStep(ScrollPageY);
        canvas_ = new QWidget(viewport());
        // Large enough for every place in the scrolled range.
        canvas_->setGeometry(0, 0, ScrollRangeX * ScrollUnitX + WindowWidth,
                             ScrollRangeY * ScrollUnitY + WindowHeight);
        canvas = canvas_;
    }

protected:
    void scrollContentsBy(int, int) override {
        canvas_->move(0, -verticalScrollBar()->value() * ScrollUnitY);
    }

private:
    QWidget* canvas_ = nullptr;
};

}  // namespace

InvoiceViewWindow::InvoiceViewWindow(std::shared_ptr<InvoiceViewModel> model, AppState& state, Ui& ui,
                                     QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      model_(std::move(model)),
      state_(state),
      ui_(ui) {
    setWindowTitle(fromWindows1252(Title));
    setFixedSize(WindowWidth, WindowHeight);
    move(WindowX, WindowY);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroller_ = new UnitScroller(this, canvas_);
    layout->addWidget(scroller_);

    useWindowBackground(canvas_, scroller_->viewport());

    for (const ViewButton& button : model_->buttons()) {
        auto* push = new QPushButton(fromWindows1252(button.text), canvas_);
        push->setGeometry(toQRect(button.rect));
        push->setAutoDefault(false);
        push->setDefault(false);
        push->setObjectName(QString::number(button.id));
        if (button.id == CloseButtonId) {
            closeButton_ = push;
            connect(push, &QPushButton::clicked, this, [this] { run([this] { model_->closeView(); }); });
        } else if (button.id == PrintButtonId) {
            printButton_ = push;
            connect(push, &QPushButton::clicked, this, [this] {
                run([this] { reprintCopies(ui_, state_.files, *model_, state_.copiesText); });
            });
        }
    }

    for (const ViewText& text : model_->texts()) {
        if (text.frame) {
            addFrame(canvas_, toQRect(text.rect));
        } else {
            addStaticText(canvas_, toQRect(text.rect), text.text, TextId);
        }
    }
    // The buttons stay clickable where a text's rectangle runs over them.
    closeButton_->raise();
    printButton_->raise();
}

void InvoiceViewWindow::run(const std::function<void()>& handler) {
    runWindowCommand(state_.files, ui_, *model_, *this, handler);
}

}  // namespace invoicedesk
