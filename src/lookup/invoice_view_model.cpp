/*
 * Turns one archived invoice into the placed texts, buttons and totals of a view window. The
 * constructor keeps the invoice, then runs addHeaderTexts and showArchivedLines once. Both append
 * to texts_ through add, so the order of the calls fixes the index of a text. The amounts in the
 * totals box are kept in totals_ as well, as numbers and as the strings shown.
 */
#include "lookup/invoice_view_model.h"

#include <utility>

#include "data/money_format.h"
#include "data/numbers.h"
#include "data/invoice_sums.h"

namespace invoicedesk {

namespace {

using namespace invoice_view;

// A text of exactly `length` bytes passes unchanged; a 30-byte text with length 25 loses its last
// 5.
std::string cutTo(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// Places of the totals texts inside the totals box.
constexpr PixelRect SubtotalRect{320, 95, 75, 22};
constexpr PixelRect TaxRect{320, 115, 75, 22};
constexpr PixelRect ShippingRect{320, 135, 75, 22};
// The step from y 135 to 175 leaves room for the underscore line at y 155. These y values repeat
// those of the labels in addHeaderTexts, so a label and its amount must be moved together.
constexpr PixelRect GrandTotalRect{320, 175, 75, 22};

// Columns of an item row.
constexpr int QuantityX = RowQuantityX;
constexpr int CodeX = RowCodeX;
constexpr int DescriptionX = RowDescriptionX;
constexpr int UnitPriceX = RowUnitPriceX;
constexpr int LineAmountX = RowAmountX;
constexpr int ValueWidth = 75;
constexpr int DescriptionWidth = 175;
constexpr int RowHeight = 22;

// The totals box's frame; the company's and the buyer's lines to its left,
// whose rectangles run through it, end before it.
constexpr PixelRect TotalsFrame{200, 75, 250, 145};
constexpr int LeftColumnX = 5;
// The width counts from LeftColumnX, so it fits only texts whose rect starts at x 5: 200 - 5
// leaves 195 pixels, less PlaceMargin. The address rects are 640 wide and would otherwise run
// across the frame.
constexpr TextPlace LeftOfTotals{TotalsFrame.x - PlaceMargin - LeftColumnX, false};

}  // namespace

// The body reads invoice_, since the parameter has been moved from.
InvoiceViewModel::InvoiceViewModel(ViewedInvoice invoice) : invoice_(std::move(invoice)) {
    buttons_.push_back({CloseButtonId, "CLOSE", {280, 10, 100, 20}});
    buttons_.push_back({PrintButtonId, "PRINT", {280, 35, 100, 20}});
    addHeaderTexts();
    // Must be taken between the two calls: texts_ now holds just the 34 header texts, so the five
    // texts of item k start at index 34 + 5 * (k - 1). Two items give 34 + 10 + 4 = 48 texts in
    // all.
    headerTextCount_ = texts_.size();
    showArchivedLines();
}

void InvoiceViewModel::add(std::string text, PixelRect rect, bool frame) {
    texts_.push_back({std::move(text), rect, frame});
}

void InvoiceViewModel::add(std::string text, PixelRect rect, TextPlace place) {
    texts_.push_back({std::move(text), rect, false, place});
}

void InvoiceViewModel::addHeaderTexts() {
    const CompanyLines& company = invoice_.company;
    const ArchiveHeader& header = invoice_.record.header;
    add(company.name, {5, 35, 220, 100});
    add(company.poBox, {5, 52, 220, 38});
    add(company.address, {5, 72, 640, 100}, LeftOfTotals);
    add(company.city, {5, 92, 640, 38}, LeftOfTotals);
    add("Invoice No.", {490, 52, 170, 38});
    add(invoice_.invoiceNumberText, {510, 67, 170, 38});
    add(header.buyerName, {5, 130, 320, 100}, LeftOfTotals);
    add(header.buyerPoBox, {5, 150, 320, 38}, LeftOfTotals);
    add(header.buyerAddress, {5, 170, 640, 100}, LeftOfTotals);
    add(header.buyerCity, {5, 190, 320, 38}, LeftOfTotals);
    add("Account No.", {490, 87, 170, 38});
    add(header.accountNumber, {510, 107, 170, 38});
    add("Invoice Date", {490, 127, 170, 38});
    add(header.invoiceDate, {500, 147, 170, 38});
    // A frame's text is not drawn, so the next entry writes the visible caption.
    add("PO Number", {5, 220, 630, 40}, true);
    add("PO Number", {30, 225, 75, 22});
    add(header.poNumber, {45, 240, 75, 15}, StripPoNumberPlace);
    add("Terms", {190, 225, 75, 22});
    add(header.terms, {190, 240, 75, 15}, StripTermsPlace);
    add("Date Ordered", {340, 225, 175, 22});
    add(header.dateOrdered, {355, 240, 75, 15}, StripDateOrderedPlace);
    add("Salesman", {530, 225, 75, 22});
    add(header.salesman, {540, 240, 75, 15}, StripSalesmanPlace);
    add("Product Code", {30, 265, 175, 22});
    add("Description", {200, 265, 75, 22});
    add("Unit Price", {400, 265, 75, 22});
    add("Quanity", {490, 265, 75, 22});
    add("Total", {570, 265, 75, 22});
    add("SUBTOTAL :", {220, 95, 85, 22});
    add("TAXES :", {248, 115, 75, 22});
    add("SHIPPING :", {225, 135, 75, 22});
    add("           ________", {260, 155, 125, 22});
    add("   TOTAL :", {235, 175, 75, 22});
    add("TOTAL", TotalsFrame, true);
}

// The rows of the stored items, then the record's sums in the totals box.
// The totals are shown whole: a sum of ten million or more keeps all its
// digits.
void InvoiceViewModel::showArchivedLines() {
    int k = 0;
    for (const ArchiveItem& item : invoice_.record.items) {
        ++k;
        // k counts from 1, as viewRowY expects: item 1 lies one RowStep below FirstRowBase, item 2
        // two.
        const int y = viewRowY(k);
        add(cutTo(formatQuantity(item.quantity), RowValueLength), {QuantityX, y, ValueWidth, RowHeight},
            AmountPlace);
        add(item.productCode, {CodeX, y, ValueWidth, RowHeight}, RowCodePlace);
        add(item.description, {DescriptionX, y, DescriptionWidth, RowHeight}, RowDescriptionPlace);
        add(cutTo(formatMoney(item.unitPrice), RowValueLength), {UnitPriceX, y, ValueWidth, RowHeight},
            AmountPlace);
        add(cutTo(formatMoney(item.lineAmount), RowValueLength), {LineAmountX, y, ValueWidth, RowHeight},
            AmountPlace);
    }
    const InvoiceSums stored = sumsOf(invoice_.record.items);
    totals_.subtotal = stored.subtotal;
    totals_.tax = stored.tax;
    totals_.shipping = stored.shipping;
    // Taken from the record, not added up from the three sums, so the view shows the stored total
    // even where they would differ.
    totals_.grandTotal = invoice_.record.grandTotal;
    totals_.subtotalText = formatMoney(totals_.subtotal);
    totals_.taxText = formatMoney(totals_.tax);
    totals_.shippingText = formatMoney(totals_.shipping);
    totals_.grandTotalText = formatMoney(totals_.grandTotal);
    add(totals_.subtotalText, SubtotalRect, AmountPlace);
    add(totals_.taxText, TaxRect, AmountPlace);
    add(totals_.shippingText, ShippingRect, AmountPlace);
    add(totals_.grandTotalText, GrandTotalRect, AmountPlace);
}

}  // namespace invoicedesk
