// Adding a line: the handler of the product list of the invoice entry window.

#include <algorithm>

#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "invoice/display_capacity.h"
#include "invoice/invoice_window_model.h"
#include "invoice/line_item.h"
#include "ui/message_texts.h"

namespace invoicedesk {
namespace {

namespace cap = display_capacity;
using namespace invoice_window;

constexpr int AdHocEntry = 0;
constexpr int FullRowY = LastRowY + RowStep;

}  // namespace

void InvoiceWindowModel::addLineItem(int index) {
    if (!productListExists_ || index < 0 || static_cast<std::size_t>(index) >= productEntries_.size()) return;
    // Entries hold at most 25 characters, so the rule that ignores entries of
    // 51 characters or more never applies here.
    const std::string code = shownThrough(productEntries_[static_cast<std::size_t>(index)], cap::ProductCode);

    if (context_.nextLineY + RowStep > LastRowY) {
        // Every later selection ends here too. The position stops growing once
        // past the last row, so that it can never wrap round to the top.
        context_.nextLineY = static_cast<std::int16_t>(std::max<int>(context_.nextLineY, FullRowY));
        ui_.messageBox(InvoiceFullText, InvoiceFullCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }

    // The product is looked up before anything of the line changes, so that a
    // code missing from "aa3.yyy" leaves the invoice as it was.
    if (index != AdHocEntry) {
        if (!lookUpProduct(files_, context_, code)) {
            ui_.messageBox(code, CannotFindCaption, MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
    } else {
        askAdHocProduct(ui_, files_, context_);
    }
    context_.selectedIndex = static_cast<std::int16_t>(index);
    context_.productCode = code;
    context_.lineTax = 0;

    LineRow row;
    row.y = context_.nextLineY + RowStep;
    row.code = code;
    row.description = shownThrough(context_.description, cap::Description);
    row.unitPrice = shownThrough(context_.unitPriceText, cap::UnitPriceText);
    drawRowNow(row);

    ui_.prompt("Quanity", "Enter the quanity:", context_.quantityText, prompt_capacity::Quantity);
    row.quantity = shownThrough(context_.quantityText, cap::QuantityText);
    drawRowNow(row);

    const double unitPrice = toNumber(context_.unitPriceText).value;
    const double quantity = toNumber(context_.quantityText).value;
    const double lineAmount = unitPrice * quantity;
    const double lineTax = context_.taxable == ProductTaxable ? lineAmount * context_.taxRate : 0.0;
    // Such numbers would not read back from the files: the line is refused.
    if (!isStorableAmount(unitPrice) || !isStorableAmount(quantity) || !isStorableAmount(lineAmount) ||
        !isStorableAmount(lineTax)) {
        rowBeingEntered_.reset();
        notifyChanged();
        ui_.messageBox(AmountTooLargeText, DataErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    context_.unitPrice = unitPrice;
    context_.quantity = quantity;
    context_.lineAmount = lineAmount;
    context_.lineAmountText = formatMoney(lineAmount);
    context_.lineTax = lineTax;
    row.amount = shownThrough(context_.lineAmountText, cap::LineAmountText);
    drawRowNow(row);

    context_.nextLineY = static_cast<std::int16_t>(row.y);
    context_.linesEntered = true;

    const InvoiceLineRecord line{context_.productCode, context_.description, context_.unitPrice,
                                 context_.quantity,    context_.lineAmount,  context_.lineTax};
    writeInvoiceLine(files_.invoiceLines, line);
    appendDisplayLine(files_, displayLineOf(line));

    // From now on the row is drawn from "lines.yyy".
    rowBeingEntered_.reset();
    notifyChanged();
}

}  // namespace invoicedesk
