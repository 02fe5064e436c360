/*
 * Shows an invoice as fixed texts, frames and two buttons, laid out once in the constructor from
 * the model's lists. Nothing is read again to redraw them later. A click goes through run, which
 * hands the handler to runWindowCommand together with the files, the model and this window.
 */
#include "app/invoice_view_window.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/invoice_frame.h"
#include "app/window_texts.h"
#include "lookup/reprint.h"
#include "ui/qt/codec.h"
#include "ui/qt/command_runner.h"

namespace invoicedesk {

using namespace invoice_view;

InvoiceViewWindow::InvoiceViewWindow(std::shared_ptr<InvoiceViewModel> model, AppState& state, Ui& ui,
                                     QWidget* owner)
    : QWidget(owner, InvoiceWindowFlags), model_(std::move(model)), state_(state), ui_(ui) {
    UnitScroller* scroller = frameInvoiceWindow(*this, Title);
    canvas_ = new QWidget(scroller->viewport());
    scroller->setCanvas(canvas_);
    scroller_ = scroller;

    useWindowBackground(canvas_, scroller_->viewport());

    // The id decides what a button does, and one with any other id would show but do nothing. The
    // list must hold both known ids, because the two pointers set here are used without a check
    // after the loop.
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
            givePrintItsKey(*push);
            connect(push, &QPushButton::clicked, this, [this] {
                run([this] { reprintCopies(ui_, state_.files, *model_, state_.copiesText); });
            });
        }
    }

    auto* tips = new TextTips(canvas_);
    // The canvas is wider than the window and runs on beneath the scroll bar, so the texts are
    // given the edge of what can be seen, not the canvas's own.
    const int visibleRight = visibleCanvasWidth(*scroller);
    for (const ViewText& text : model_->texts()) {
        if (text.frame) {
            addFrame(canvas_, toQRect(text.rect));
        } else {
            addStaticText(canvas_, toQRect(text.rect), text.text, TextId, text.place, visibleRight, *tips);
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
