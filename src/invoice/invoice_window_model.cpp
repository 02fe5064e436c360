/*
 * Keeps the contents of the invoice entry window and answers the view's questions about them. The
 * constructor puts date and number into the shared InvoiceContext, then copies the header texts,
 * headings and product list once; rows and totals are instead built afresh at each call, from the
 * display lines file and the context. The context also records whether an entry window is open and
 * which one, and closing or destroying a window updates that record only if no other window has
 * taken its place.
 */
#include "invoice/invoice_window_model.h"

#include <utility>

#include "data/date_text.h"
#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/product_files.h"
#include "invoice/display_capacity.h"

namespace invoicedesk {
namespace {

namespace cap = display_capacity;
using namespace invoice_window;

// Lists show the first 25 characters of a line of "aa2.yyy".
constexpr std::size_t ProductEntryLength = 25;

// Without a place given, the text may run to the width of its rectangle, the default of
// WindowText.
WindowText text(std::string value, PixelRect rect) { return WindowText{std::move(value), rect, false}; }
WindowText text(std::string value, PixelRect rect, TextPlace place) {
    return WindowText{std::move(value), rect, false, place};
}

// The company's and the buyer's lines end before the totals box.
constexpr int LeftColumnX = 5;
// The width from x 5 to the totals box at x 240: 235 pixels, less PlaceMargin.
constexpr TextPlace LeftOfTotals{TotalsLeft - PlaceMargin - LeftColumnX, false};

// The texts are cut copies, so a later change of the context does not reach them. Their order is
// the creation order the view relies on, with the frame 15th; a text added in between shifts the
// ones after it.
std::vector<WindowText> headerTextsOf(const InvoiceContext& c) {
    return {
        text(shownThrough(c.companyName, cap::CompanyName), {5, 35, 220, 100}, LeftOfTotals),
        text(shownThrough(c.companyPoBox, cap::CompanyPoBox), {5, 52, 220, 38}, LeftOfTotals),
        text(shownThrough(c.companyAddress, cap::CompanyAddress), {5, 72, 220, 100}, LeftOfTotals),
        text(shownThrough(c.companyCity, cap::CompanyCity), {5, 92, 220, 38}, LeftOfTotals),
        text("Invoice No.", {490, 52, 170, 38}),
        text(shownThrough(c.invoiceNumberText, cap::InvoiceNumberText), {510, 67, 170, 38}),
        text(shownThrough(c.buyerName, cap::BuyerName), {5, 130, 170, 38}, LeftOfTotals),
        text(shownThrough(c.buyerPoBox, cap::BuyerPoBox), {5, 150, 110, 38}, LeftOfTotals),
        text(shownThrough(c.buyerAddress, cap::BuyerAddress), {5, 170, 110, 38}, LeftOfTotals),
        text(shownThrough(c.buyerCity, cap::BuyerCity), {5, 190, 210, 38}, LeftOfTotals),
        text("Account No.", {490, 87, 170, 38}),
        text(shownThrough(c.accountNumber, cap::AccountNumber), {510, 107, 170, 38}),
        text("Invoice Date", {490, 127, 170, 38}),
        text(shownThrough(c.invoiceDate, cap::InvoiceDate), {500, 147, 170, 38}),
        // The frame of the header strip carries a text that is never shown.
        WindowText{"PO Number", {5, 220, 612, 40}, true},
        text("PO Number", {30, 225, 75, 22}),
        text(shownThrough(c.poNumber, cap::PoNumber), {45, 240, 75, 15}, StripPoNumberPlace),
        text("Terms", {190, 225, 75, 22}),
        text(shownThrough(c.terms, cap::Terms), {190, 240, 75, 15}, StripTermsPlace),
        text("Date Ordered", {340, 225, 175, 22}),
        text(shownThrough(c.dateOrdered, cap::DateOrdered), {355, 240, 75, 15}, StripDateOrderedPlace),
        text("Salesman", {530, 225, 75, 22}),
        text(shownThrough(c.salesman, cap::Salesman), {540, 240, 54, 15}, StripSalesmanPlace),
    };
}

std::vector<WindowText> columnHeadingTexts() {
    return {
        text("Product Code", {30, 265, 175, 22}), text("Description", {200, 265, 75, 22}),
        text("Unit Price", {400, 265, 75, 22}),   text("Quanity", {490, 265, 75, 22}),
        text("Total", {570, 265, 75, 22}),
    };
}

std::vector<std::string> productEntriesOf(DataFiles& files) {
    std::vector<std::string> entries;
    for (const std::string& line : listProductCodes(files)) {
        // A line shorter than 25 characters is kept whole. Entries are neither sorted nor merged,
        // so lines with the same first 25 characters stay separate entries.
        entries.push_back(line.substr(0, std::min(line.size(), ProductEntryLength)));
    }
    // A line is added before the end of the file is tested: an empty file
    // gives one empty entry.
    if (entries.empty()) entries.emplace_back();
    return entries;
}

}  // namespace

InvoiceWindowModel::InvoiceWindowModel(Ui& ui, DataFiles& files, InvoiceContext& context,
                                       std::int32_t invoiceNumber)
    : ui_(ui), files_(files), context_(context) {
    // Date and number go into the context first, because headerTextsOf copies them from there.
    // They stay changed even if reading the product list then throws.
    context_.invoiceDate = readDateText(files_.clock);
    // Printing the invoice moves the counter on.
    context_.invoiceNumber = invoiceNumber;
    context_.invoiceNumberText = formatInteger(context_.invoiceNumber);
    headerTexts_ = headerTextsOf(context_);
    columnHeadings_ = columnHeadingTexts();
    productEntries_ = productEntriesOf(files_);
}

// Covers a window destroyed without windowClosed() having been called, which would otherwise leave
// the context claiming an open window.
InvoiceWindowModel::~InvoiceWindowModel() {
    // The context's pointer to this window has expired by now; another window
    // opened since would have replaced it.
    if (context_.entryWindowOpen && context_.entryWindow.expired()) context_.entryWindowOpen = false;
}

ButtonState InvoiceWindowModel::closeButton() const { return {CloseId, "CLOSE", CloseButton, true, true}; }
ButtonState InvoiceWindowModel::totalButton() const {
    return {TotalId, "TOTAL", TotalButton, true, totalVisible_};
}
// PRINT has the same rectangle as TOTAL, so the two visible flags should not both be set; they
// start with TOTAL shown and PRINT hidden.
ButtonState InvoiceWindowModel::printButton() const {
    return {PrintId, "PRINT", PrintButton, true, printVisible_};
}

std::vector<LineRow> InvoiceWindowModel::paintRows() {
    std::vector<LineRow> rows;
    // Before the first line is entered the file is not read at all, so a missing one does no harm
    // yet.
    if (!context_.linesEntered) return rows;
    int y = FirstRowBase;
    for (DisplayLine& line : readDisplayLines(files_)) {
        // Stepped before use: the first row stands at FirstRowBase + RowStep, the second one
        // RowStep lower.
        y += RowStep;
        rows.push_back({y, std::move(line.productCode), std::move(line.description),
                        std::move(line.unitPrice), std::move(line.quantity), std::move(line.lineAmount)});
    }
    return rows;
}

std::optional<TotalsBox> InvoiceWindowModel::totalsBox() const {
    if (!context_.totalsShown) return std::nullopt;
    TotalsBox box;
    // The layout gives edges, the rectangle wants a size: 455 - 240 = 215 wide and 210 - 75 = 135
    // high.
    box.rect = {TotalsLeft, TotalsTop, TotalsRight - TotalsLeft, TotalsBottom - TotalsTop};
    box.texts = {
        {260, 95, "SUBTOTAL :"},
        {288, 115, "TAXES :"},
        {265, 135, "SHIPPING :"},
        {300, 155, "           ________"},
        {275, 175, "   TOTAL : $"},
        // The amounts whole, as the page prints them: the shipping with 2
        // decimals, not as typed.
        {TotalsValueX, 95, context_.subtotalText},
        {TotalsValueX, 115, context_.taxText},
        {TotalsValueX, 135, formatMoney(context_.shipping)},
        {TotalsValueX, 175, context_.grandTotalText},
    };
    return box;
}

void InvoiceWindowModel::selectionChanged(int index) { addLineItem(index); }

void InvoiceWindowModel::total() { totalInvoice(); }

void InvoiceWindowModel::close() {
    // Done before the close is requested, while an owner still holds this window: windowClosed
    // recognizes it by locking the context's weak pointer, which gives null once the last owner is
    // gone.
    windowClosed();
    requestClose();
}

void InvoiceWindowModel::windowClosed() {
    // When the context already points to a newer window, closing this one must leave the flag set
    // for the other. A second call changes nothing.
    if (context_.entryWindow.lock().get() == this) context_.entryWindowOpen = false;
}

void InvoiceWindowModel::drawRowNow(const LineRow& row) {
    // Stored before the listener is told, so that a repaint made from within the call finds the
    // new row in rowBeingEntered().
    rowBeingEntered_ = row;
    notifyChanged();
}

void InvoiceWindowModel::notifyChanged() {
    // The listener is optional; calling an empty std::function would throw std::bad_function_call.
    if (changed_) changed_();
}

}  // namespace invoicedesk
