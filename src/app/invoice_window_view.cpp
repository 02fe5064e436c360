#include "app/invoice_window_view.h"

#include <QCloseEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/invoice_frame.h"
#include "app/window_texts.h"
#include "printing/print_command.h"
#include "ui/qt/codec.h"
#include "ui/qt/command_runner.h"

namespace invoicedesk {

namespace {

using namespace invoice_window;

// The client area on which the rows and the totals box are painted, in
// scrolled coordinates: it is moved inside the viewport by the scroller.
// `visibleRight` is the right edge of what the window shows of it.
class InvoiceCanvas final : public QWidget {
public:
    InvoiceCanvas(QWidget* parent, InvoiceWindowModel& model, int visibleRight)
        : QWidget(parent), model_(model), visibleRight_(visibleRight), tips_(new TextTips(this)) {}

    TextTips& tips() { return *tips_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        tips_->clearPainted();
        // Painting reads "lines.yyy": through the command wrapper like any
        // other file operation.
        runCommand(model_.files(), [&] {
            for (const LineRow& row : model_.paintRows()) drawRow(painter, row);
        });
        if (const std::optional<LineRow>& row = model_.rowBeingEntered()) drawRow(painter, *row);
        if (const std::optional<TotalsBox> box = model_.totalsBox()) drawTotalsBox(painter, *box);
    }

private:
    void drawText(QPainter& painter, int x, int y, const std::string& text, const TextPlace& place) {
        if (text.empty()) return;
        const QString whole = fromWindows1252(text);
        const FittedText fitted = fitText(painter.fontMetrics(), whole, x, place, visibleRight_);
        const QRect area(fitted.x, y, fitted.width, painter.fontMetrics().height());
        // The area is exactly as wide as the text: never clip it.
        painter.drawText(area.adjusted(0, 0, 1, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, fitted.shown);
        if (fitted.cut) tips_->add(area, whole, true);
    }

    void drawRow(QPainter& painter, const LineRow& row) {
        drawText(painter, CodeX, row.y, row.code, RowCodePlace);
        drawText(painter, DescriptionX, row.y, row.description, RowDescriptionPlace);
        drawText(painter, UnitPriceX, row.y, row.unitPrice, AmountPlace);
        drawText(painter, QuantityX, row.y, row.quantity, AmountPlace);
        drawText(painter, AmountX, row.y, row.amount, AmountPlace);
    }

    void drawTotalsBox(QPainter& painter, const TotalsBox& box) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        // The rectangle covers its left and top edges but not its right and
        // bottom ones; a one-pixel pen draws one pixel beyond the given size.
        painter.drawRect(QRect(box.rect.x, box.rect.y, box.rect.width - 1, box.rect.height - 1));
        painter.restore();
        for (const PlacedText& text : box.texts) drawText(painter, text.x, text.y, text.text, AmountPlace);
    }

    InvoiceWindowModel& model_;
    int visibleRight_;
    TextTips* tips_;
};

QPushButton* makeButton(const ButtonState& state, QWidget* parent) {
    auto* button = new QPushButton(fromWindows1252(state.text), parent);
    button->setGeometry(toQRect(state.rect));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setObjectName(QString::number(state.id));
    button->setVisible(state.visible);
    return button;
}

}  // namespace

ProductListBox::ProductListBox(QWidget* parent) : QListView(parent), entries_(new QStringListModel(this)) {
    setModel(entries_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry is one line of the same font: without this the list measures
    // each of thousands of entries before the window first shows.
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ProductListBox::setEntries(const QStringList& entries) { entries_->setStringList(entries); }

int ProductListBox::count() const { return static_cast<int>(entries_->rowCount()); }

QString ProductListBox::entryText(int row) const { return entries_->index(row).data().toString(); }

QRect ProductListBox::entryRect(int row) const { return visualRect(entries_->index(row)); }

void ProductListBox::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressedRow_ = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
}

void ProductListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    const int row = pressedRow_;
    pressedRow_ = -1;
    // The line is added once the click is over, so that the questions it
    // asks do not open while the list still holds the mouse.
    if (row >= 0 && event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).row() == row) {
        emit userSelected(row);
    }
}

void ProductListBox::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the button held would run through the entries and add a
    // line for each: the selection follows clicks only.
    if (event->buttons() != Qt::NoButton) return;
    QListView::mouseMoveEvent(event);
}

void ProductListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has added its line; the second adds none.
    event->accept();
}

void ProductListBox::keyPressEvent(QKeyEvent* event) {
    const auto currentSelected = [this] {
        return currentIndex().isValid() && selectionModel()->isSelected(currentIndex());
    };
    const int before = currentIndex().row();
    const bool wasSelected = currentSelected();
    QListView::keyPressEvent(event);
    const int now = currentIndex().row();
    // Only a key that moved the selection (an arrow, a page key, a letter)
    // chooses an entry.
    if (currentSelected() && (now != before || !wasSelected)) emit userSelected(now);
}

InvoiceWindowView::InvoiceWindowView(std::shared_ptr<InvoiceWindowModel> model, AppState& state, Ui& ui,
                                     QWidget* owner)
    : QWidget(owner, InvoiceWindowFlags), model_(std::move(model)), state_(state), ui_(ui) {
    UnitScroller* scroller = frameInvoiceWindow(*this, Title);
    auto* canvas = new InvoiceCanvas(scroller->viewport(), *model_, visibleCanvasWidth(*scroller));
    canvas_ = canvas;
    scroller->setCanvas(canvas_);
    scroller_ = scroller;

    useWindowBackground(canvas_, scroller_->viewport());

    closeButton_ = makeButton(model_->closeButton(), canvas_);
    totalButton_ = makeButton(model_->totalButton(), canvas_);
    printButton_ = makeButton(model_->printButton(), canvas_);
    connect(closeButton_, &QPushButton::clicked, this, [this] { run([this] { model_->close(); }); });
    connect(totalButton_, &QPushButton::clicked, this, [this] { run([this] { model_->total(); }); });
    connect(printButton_, &QPushButton::clicked, this, [this] { print(); });
    givePrintItsKey(*printButton_);

    for (const WindowText& text : model_->headerTexts()) {
        if (text.isFrame) {
            addFrame(canvas_, toQRect(text.rect));
        } else {
            addStaticText(canvas_, toQRect(text.rect), text.text, StaticTextId, text.place,
                          visibleCanvasWidth(*scroller), canvas->tips());
        }
    }

    productList_ = new ProductListBox(canvas_);
    productList_->setObjectName(QString::number(ProductListId));
    productList_->setGeometry(toQRect(ProductList));
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(model_->productEntries().size()));
    for (const std::string& entry : model_->productEntries()) entries.append(fromWindows1252(entry));
    productList_->setEntries(entries);
    connect(productList_, &ProductListBox::userSelected, this,
            [this](int row) { run([this, row] { model_->selectionChanged(row); }); });

    for (const WindowText& heading : model_->columnHeadings()) {
        auto* label = new QLabel(fromWindows1252(heading.text), canvas_);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(toQRect(heading.rect));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setProperty("controlId", StaticTextId);
    }

    // The buttons and the list stay usable where a text's rectangle runs over
    // them.
    closeButton_->raise();
    totalButton_->raise();
    printButton_->raise();
    productList_->raise();

    // A row drawn at once, the list destroyed or the totals box drawn, while
    // a prompt is open.
    model_->setChangeListener([this] { showModelState(); });
}

InvoiceWindowView::~InvoiceWindowView() {
    model_->setChangeListener({});
    model_->windowClosed();
}

void InvoiceWindowView::closeEvent(QCloseEvent* event) {
    model_->windowClosed();
    QWidget::closeEvent(event);
}

void InvoiceWindowView::run(const std::function<void()>& handler) {
    runWindowCommand(state_.files, ui_, *model_, *this, handler);
    showModelState();
}

void InvoiceWindowView::print() {
    run([this] { printCopies(ui_, model_->files(), model_->context(), state_.copiesText, *model_); });
}

void InvoiceWindowView::showModelState() {
    if (!model_->productListExists() && productList_) {
        // Destroyed: no line can be added any more.
        productList_->hide();
        productList_->deleteLater();
        productList_ = nullptr;
    }
    totalButton_->setVisible(model_->totalButton().visible);
    printButton_->setVisible(model_->printButton().visible);
    canvas_->update();
}

}  // namespace invoicedesk
