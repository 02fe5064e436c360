#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "invoice/invoice_window_layout.h"
#include "ui/ui.h"

namespace invoicedesk {

// A static text of the window (id 205), or the black frame around the header
// strip, which shows no text.
struct WindowText {
    std::string text;
    PixelRect rect;
    bool isFrame = false;
    // Where the text must end: the company's and the buyer's lines before the
    // totals box, the header strip's values before the next one, the rest at
    // their rectangles' right edges.
    TextPlace place{rect.width, false};
};

struct ButtonState {
    int id = 0;
    std::string text;
    PixelRect rect;
    bool exists = true;
    bool visible = true;
};

// One line row: five texts drawn with their left edges at the row's x
// positions and their tops at y; the code and the description in
// RowCodePlace and RowDescriptionPlace, the three numbers whole. A row being
// entered has its later texts still empty.
struct LineRow {
    int y = 0;
    std::string code;
    std::string description;
    std::string unitPrice;
    std::string quantity;
    std::string amount;
};

struct PlacedText {
    int x = 0;
    int y = 0;
    std::string text;
};

// The totals box: a black frame with a white inside, and the texts over it,
// all shown whole (its labels fit, its values are amounts).
struct TotalsBox {
    PixelRect rect;
    std::vector<PlacedText> texts;
};

// The invoice entry window "Invoicing" as the core keeps it: what it shows,
// which controls exist, and the handlers of its controls. The Qt view draws
// it and forwards the user's input; every handler and every paint runs inside
// the command wrapper, since they read and write files.
//
// `ui`, `files` and `context` must outlive the model (they live for the run).
class InvoiceWindowModel : public WindowModel {
public:
    // Builds the window's contents: today's date as the invoice date,
    // `invoiceNumber` as the invoice number (openInvoiceWindow takes it one
    // above the counter and the archive, which are not changed), the static
    // texts from the context, the product list from "aa2.yyy" (missing:
    // FileFailure).
    InvoiceWindowModel(Ui& ui, DataFiles& files, InvoiceContext& context, std::int32_t invoiceNumber);
    ~InvoiceWindowModel() override;

    InvoiceWindowModel(const InvoiceWindowModel&) = delete;
    InvoiceWindowModel& operator=(const InvoiceWindowModel&) = delete;

    // The 23 static texts in creation order (the 15th is the frame).
    const std::vector<WindowText>& headerTexts() const { return headerTexts_; }
    // "Product Code", "Description", "Unit Price", "Quanity", "Total".
    const std::vector<WindowText>& columnHeadings() const { return columnHeadings_; }

    // The product list box (201): unsorted, the first 25 characters of each
    // line of "aa2.yyy". It is destroyed by totalling.
    bool productListExists() const { return productListExists_; }
    const std::vector<std::string>& productEntries() const { return productEntries_; }

    ButtonState closeButton() const;
    ButtonState totalButton() const;
    ButtonState printButton() const;

    // What the paint routine draws: the rows from "lines.yyy" once a line has
    // been entered, the row being entered, and the totals box once totalled.
    // Reads "lines.yyy" (FileFailure when it is missing).
    std::vector<LineRow> paintRows();
    const std::optional<LineRow>& rowBeingEntered() const { return rowBeingEntered_; }
    std::optional<TotalsBox> totalsBox() const;

    // Handlers.
    // A selection the user made in the product list (arrow keys, or a click,
    // also on the entry already selected): adds one line. Never called for a
    // change the program makes, nor for a double click.
    void selectionChanged(int index);
    // TOTAL (203).
    void total();
    // CLOSE (202): closes the window without a question; nothing is saved.
    void close();
    // The view is going away by another road (the system menu, or after
    // printing): the invoice in hand is no longer being entered.
    void windowClosed();

    // Called whenever what the window shows has changed in the middle of a
    // handler (a row drawn at once, the totals box), so that the view can
    // repaint while a prompt is open.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    Ui& ui() { return ui_; }
    DataFiles& files() { return files_; }
    InvoiceContext& context() { return context_; }

private:
    void addLineItem(int index);
    void totalInvoice();
    void drawTotals();
    void drawRowNow(const LineRow& row);
    void notifyChanged();

    Ui& ui_;
    DataFiles& files_;
    InvoiceContext& context_;
    std::vector<WindowText> headerTexts_;
    std::vector<WindowText> columnHeadings_;
    std::vector<std::string> productEntries_;
    bool productListExists_ = true;
    bool totalVisible_ = true;
    bool printVisible_ = false;
    std::optional<LineRow> rowBeingEntered_;
    std::function<void()> changed_;
};

}  // namespace invoicedesk
