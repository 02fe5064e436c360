#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "invoice/window_geometry.h"
#include "lookup/viewed_invoice.h"
#include "ui/ui.h"

namespace invoicedesk {

// The invoice view window ("Find Invoice"): one archived invoice shown as
// fixed texts, with CLOSE and PRINT. Its geometry is that of the invoice entry
// window (pixels, unscrolled window coordinates).
namespace invoice_view {
using namespace window_geometry;

inline constexpr std::string_view Title = "Find Invoice";
inline constexpr int CloseButtonId = 302;
inline constexpr int PrintButtonId = 303;
inline constexpr int TextId = 305;

// Row values longer than this are cut.
inline constexpr std::size_t RowValueLength = 25;
}  // namespace invoice_view

// A static text of the window (left-aligned, id 305). A frame shows no text:
// it draws a rectangle in the window-frame colour.
struct ViewText {
    std::string text;  // Windows-1252 bytes
    PixelRect rect;
    bool frame = false;
    // Where the text must end: the company's and the buyer's lines before the
    // totals box, the header strip's values before the next one, the row's
    // code and description before the next column, the other texts at their
    // rectangles' right edges; the numbers whole.
    TextPlace place{rect.width, false};
};

struct ViewButton {
    int id = 0;
    std::string text;
    PixelRect rect;
};

// The totals the window shows: the record's sums, each as shown (whole).
struct ViewTotals {
    double subtotal = 0;    // sum of the stored line amounts
    double tax = 0;         // sum of the stored line taxes
    double shipping = 0;    // the stored shipping (0 without items)
    double grandTotal = 0;  // the stored grand total
    std::string subtotalText;
    std::string taxText;
    std::string shippingText;
    std::string grandTotalText;
};

class InvoiceViewModel final : public WindowModel {
public:
    // Builds every text of the window from `invoice`, which the model keeps.
    explicit InvoiceViewModel(ViewedInvoice invoice);

    const ViewedInvoice& invoice() const { return invoice_; }
    const std::vector<ViewButton>& buttons() const { return buttons_; }
    // In creation order: the 34 header texts, then five texts per item (the
    // quantity, the code, the description, the unit price, the line amount),
    // then the four totals (subtotal, tax, shipping, grand total).
    const std::vector<ViewText>& texts() const { return texts_; }
    std::size_t headerTextCount() const { return headerTextCount_; }
    const ViewTotals& totals() const { return totals_; }

    // CLOSE (302): the window goes at once.
    void closeView() { requestClose(); }

private:
    void addHeaderTexts();
    void showArchivedLines();
    void add(std::string text, PixelRect rect, bool frame = false);
    void add(std::string text, PixelRect rect, TextPlace place);

    ViewedInvoice invoice_;
    std::vector<ViewButton> buttons_;
    std::vector<ViewText> texts_;
    std::size_t headerTextCount_ = 0;
    ViewTotals totals_;
};

// The row y of item k (from 1).
constexpr int viewRowY(int k) { return invoice_view::FirstRowBase + invoice_view::RowStep * k; }

}  // namespace invoicedesk
