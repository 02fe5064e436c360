#pragma once

#include <QAbstractScrollArea>
#include <QWidget>
#include <memory>

#include "app/app_state.h"
#include "lookup/invoice_view_model.h"
#include "ui/ui.h"

class QPushButton;

namespace invoicedesk {

// The Qt view of the invoice view window ("Find Invoice"): a top-level window
// owned by the main window, with a caption, a system menu with Close, no
// sizing border and no minimize or maximize box; its client area is 640 by
// 480 pixels at (0, 0). Everything it shows is fixed texts and two frames
// taken from the model once; CLOSE and PRINT run the model's handlers through
// the command wrapper.
//
// The scroller: only a vertical scroll bar, whose position counts units of 15
// pixels from 0 to 400, one unit a line and 100 a page; the texts move with
// it. (The horizontal range of 80 units of 8 pixels has no scroll bar and the
// window never scrolls sideways.)
class InvoiceViewWindow final : public QWidget {
    Q_OBJECT
public:
    // Keeps `model` alive for as long as the window lives. `state` and `ui`
    // must outlive it.
    InvoiceViewWindow(std::shared_ptr<InvoiceViewModel> model, AppState& state, Ui& ui, QWidget* owner);

    InvoiceViewModel& model() const { return *model_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* printButton() const { return printButton_; }
    QAbstractScrollArea* scroller() const { return scroller_; }
    // The widget that holds the texts and buttons at their unscrolled places.
    QWidget* canvas() const { return canvas_; }

private:
    void run(const std::function<void()>& handler);

    std::shared_ptr<InvoiceViewModel> model_;
    AppState& state_;
    Ui& ui_;
    QAbstractScrollArea* scroller_ = nullptr;
    QWidget* canvas_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
};

}  // namespace invoicedesk
