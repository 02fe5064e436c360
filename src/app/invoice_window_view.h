#pragma once

#include <QAbstractScrollArea>
#include <QListView>
#include <QPointer>
#include <QStringList>
#include <QStringListModel>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "invoice/invoice_window_model.h"
#include "platform/ui.h"

class QPushButton;

namespace invoicedesk {

// The product list box (201). It reports the selections the user makes: a
// click on an entry (also on the entry already selected, since choosing a
// product means adding it) and a move of the selection with the keyboard.
// A change the program makes, the second click of a double click and a drag
// across the entries report nothing.
//
// The entries are plain strings of one model, drawn at one uniform height,
// so that a list of thousands opens as fast as a short one.
class ProductListBox final : public QListView {
    Q_OBJECT
public:
    explicit ProductListBox(QWidget* parent);

    void setEntries(const QStringList& entries);
    int count() const;
    QString entryText(int row) const;
    // Where the entry is drawn, in the coordinates of the viewport.
    QRect entryRect(int row) const;

signals:
    void userSelected(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel* entries_;
    int pressedRow_ = -1;
};

// The Qt view of the invoice entry window "Invoicing": a top-level window
// owned by the main window, with a caption, a system menu with Close, no
// sizing border and no minimize or maximize box; its client area is 640 by
// 480 pixels at (0, 0).
//
// The scroller: only a vertical scroll bar, whose position counts units of 15
// pixels from 0 to 400, one unit a line and 100 a page. The child controls,
// the line rows and the totals box all move with it. (The horizontal range of
// 80 units of 8 pixels has no scroll bar and the window never scrolls
// sideways.)
//
// Every handler, and every paint (it reads "lines.yyy"), runs through the
// command wrapper; the window closes itself when the model asks.
class InvoiceWindowView final : public QWidget {
    Q_OBJECT
public:
    // Keeps `model` alive for as long as the window lives. `state` and `ui`
    // must outlive it.
    InvoiceWindowView(std::shared_ptr<InvoiceWindowModel> model, AppState& state, Ui& ui, QWidget* owner);
    ~InvoiceWindowView() override;

    InvoiceWindowModel& model() const { return *model_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* totalButton() const { return totalButton_; }
    QPushButton* printButton() const { return printButton_; }
    // Null once the invoice is totalled.
    ProductListBox* productList() const { return productList_; }
    QAbstractScrollArea* scroller() const { return scroller_; }
    // The widget that holds the controls at their unscrolled places and on
    // which the rows and the totals box are painted.
    QWidget* canvas() const { return canvas_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run(const std::function<void()>& handler);
    // PRINT (206): the print command of the invoice in hand.
    void print();
    // Brings the controls in line with the model after a handler.
    void showModelState();

    std::shared_ptr<InvoiceWindowModel> model_;
    AppState& state_;
    Ui& ui_;
    QAbstractScrollArea* scroller_ = nullptr;
    QWidget* canvas_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* totalButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPointer<ProductListBox> productList_;
};

}  // namespace invoicedesk
